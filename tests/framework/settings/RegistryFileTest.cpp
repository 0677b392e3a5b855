// The settings file stays what it was across a write: its mode, access list
// and attributes, and a link to it stays a link.
#include "framework/settings/CRegistry.h"

#include "tests/support/FileIdentityText.h"
#include "tests/support/SettingsDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace
{
namespace fs = std::filesystem;

const std::string kKey = "software\\Dolmi\\Recent File List";

class RegistryFileTest : public SettingsDirTest
{
protected:
    // Writes one value, as the exit step writes the list.
    void WriteValue(const std::string& strValue)
    {
        CRegistry registry;
        ASSERT_TRUE(registry.CreateKey(kKey));
        ASSERT_TRUE(registry.SetValue(kKey, "File1", CRegistry::MakeString(strValue)));
    }
    static std::string StoredValue()
    {
        const std::optional<CRegistry::Value> value = CRegistry().QueryValue(kKey, "File1");
        if (!value)
            return "(none)";
        return std::string(value->data.begin(), value->data.end()).c_str();
    }
    static void Run(const std::string& strCommand)
    {
        ASSERT_EQ(std::system(strCommand.c_str()), 0) << strCommand;
    }
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(StoreFolder()))
        {
            const std::string strName = entry.path().filename().string();
            if (strName.find(".tmp") != std::string::npos)
                names.push_back(strName);
        }
        return names;
    }
};

TEST_F(RegistryFileTest, WriteKeepsTheModeAccessListAndAttributes)
{
    WriteValue("/first");
    const std::string strFile = StoreFile().string();
    const std::string strQuoted = "'" + strFile + "'";
    struct
    {
        const char* pszName;
        std::string strSetUp;
    } cases[] = {
        {"mode", "chmod 0640 " + strQuoted},
        {"access list", "chmod 0600 " + strQuoted + " && setfacl -m u:nobody:r " + strQuoted},
        {"user attribute", "setfattr -n user.origin -v dotfiles " + strQuoted},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        Run(c.strSetUp);
        const std::string strBefore = AfxFileIdentityText(strFile);
        WriteValue(std::string("/after ") + c.pszName);
        EXPECT_EQ(StoredValue(), std::string("/after ") + c.pszName);
        EXPECT_EQ(AfxFileIdentityText(strFile), strBefore);
        EXPECT_TRUE(Leftovers().empty());
    }
}

TEST_F(RegistryFileTest, StoreThatIsALinkKeepsTheLink)
{
    const fs::path dotfiles = m_dir / "dotfiles";
    fs::create_directories(dotfiles);
    fs::create_directories(StoreFolder());
    struct
    {
        const char* pszName;
        fs::path linkTo;
        bool bExists;
    } cases[] = {
        {"relative", "../dotfiles/registry.reg", true},
        {"absolute", dotfiles / "absolute.reg", true},
        {"dangling", "../dotfiles/new.reg", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        const fs::path target = c.linkTo.is_absolute() ? c.linkTo : StoreFolder() / c.linkTo;
        if (c.bExists)
        {
            std::ofstream(target) << "";
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
        }
        fs::create_symlink(c.linkTo, StoreFile());

        WriteValue(std::string("/through ") + c.pszName);

        ASSERT_TRUE(fs::is_symlink(StoreFile())) << "the link was replaced";
        EXPECT_EQ(fs::read_symlink(StoreFile()), c.linkTo);
        EXPECT_EQ(StoredValue(), std::string("/through ") + c.pszName);
        EXPECT_NE(ReadStoreFile().find(std::string("/through ") + c.pszName), std::string::npos);
        if (c.bExists)
        {
            EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write);
        }
        for (const auto& entry : fs::directory_iterator(dotfiles))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos);
        fs::remove(StoreFile());
    }
}
} // namespace
