#pragma once

#include "framework/core/CProgramNames.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

// A test that keeps its settings in a folder of its own: XDG_CONFIG_HOME
// points at a fresh temporary folder for the test's duration. The store's
// folder in it is named by the program's name in use (the framework's neutral
// one unless the test's application gives its own).
class SettingsDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string strTemplate =
            (std::filesystem::temp_directory_path() / "dolmi-settings-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so the final name can be copied to m_dir only after
        // this call.
        ASSERT_NE(::mkdtemp(strTemplate.data()), nullptr);
        m_dir = strTemplate;
        if (const char* pszOld = std::getenv("XDG_CONFIG_HOME"))
            m_strOldConfig = pszOld;
        ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    }

    void TearDown() override
    {
        if (m_strOldConfig)
            ::setenv("XDG_CONFIG_HOME", m_strOldConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing out of TearDown.
        std::filesystem::remove_all(m_dir, ec);
    }

    std::filesystem::path StoreFolder() const { return m_dir / AfxGetProgramNames().strName; }
    std::filesystem::path StoreFile() const { return StoreFolder() / "registry.reg"; }

    std::string ReadStoreFile() const
    {
        // A missing file reads as an empty string.
        std::ifstream in(StoreFile(), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    void WriteStoreFile(const std::string& strText) const
    {
        std::filesystem::create_directories(StoreFolder());
        std::ofstream out(StoreFile(), std::ios::binary | std::ios::trunc);
        out << strText;
    }

    std::filesystem::path m_dir;
    // Empty when the variable was unset, which differs from set to "".
    std::optional<std::string> m_strOldConfig;
};
