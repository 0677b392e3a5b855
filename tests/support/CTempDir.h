/*
 * Has mkdtemp create a uniquely named folder under the system's temporary directory, and deletes
 * the whole tree on destruction. WriteBytes and ReadBytes are static and take full paths, so they
 * do not depend on the folder.
 */
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

// A fresh folder for one test, removed with everything in it afterwards.
class CTempDir
{
public:
    CTempDir()
    {
        std::string strTemplate =
            (std::filesystem::temp_directory_path() / "dolmi-test-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own buffer;
        // afterwards strTemplate holds the real path.
        if (::mkdtemp(strTemplate.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_strPath = strTemplate;
    }
    ~CTempDir()
    {
        // Errors go into ec because a destructor must not throw. The owner's rights are added back
        // first, since a folder that a test made read-only could not be emptied.
        std::error_code ec;
        std::filesystem::permissions(m_strPath, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_strPath, ec);
    }
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::string& Path() const { return m_strPath; }
    // Only joins the text; nothing is created.
    std::string operator/(const std::string& strName) const { return m_strPath + "/" + strName; }

    // The names in the folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_strPath))
            names.push_back(entry.path().filename().string());
        // The directory iterator gives no fixed order, so sorting makes the result comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    static void WriteBytes(const std::string& strPath, const std::vector<unsigned char>& bytes)
    {
        std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + strPath);
    }
    static std::vector<unsigned char> ReadBytes(const std::string& strPath)
    {
        std::ifstream in(strPath, std::ios::binary);
        // A file that cannot be opened gives an empty vector, just as an empty file does.
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string m_strPath;
};
