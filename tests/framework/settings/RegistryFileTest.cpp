// The settings file stays what it was across a write: its mode, access list
// and attributes, and a link to it stays a link.
#include "framework/settings/CRegistry.h"

#include "tests/support/FileIdentityText.h"
#include "tests/support/RunAsNobody.h"
#include "tests/support/SettingsDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace
{
namespace fs = std::filesystem;

// A path below HKEY_CURRENT_USER, without that root: the file spells the root out, as the UTF-16
// test below shows.
const std::string kKey = "software\\Dolmi\\Recent File List";

// Helpers for tests that look at the settings file itself. Writing and reading each use a new
// CRegistry, so a value that is read back does not come from what the writing object still
// remembers.
class RegistryFileTest : public SettingsDirTest
{
protected:
    // Writes one value, as the exit step writes the list.
    void WriteValue(const std::string& strValue)
    {
        CRegistry registry;
        // The key has to exist before SetValue can put a value into it.
        ASSERT_TRUE(registry.CreateKey(kKey));
        ASSERT_TRUE(registry.SetValue(kKey, "File1", CRegistry::MakeString(strValue)));
    }
    static std::string StoredValue()
    {
        // A missing value gives "(none)", so that a test can tell it from a stored empty text.
        const std::optional<CRegistry::Value> value = CRegistry().QueryValue(kKey, "File1");
        if (!value)
            return "(none)";
        // String data is stored with its closing zero byte. Going through c_str() ends the text at
        // the first zero, so the bytes of "/a" plus a zero compare equal to "/a". The result is
        // built before the temporary string goes away.
        return std::string(value->data.begin(), value->data.end()).c_str();
    }
    static void Run(const std::string& strCommand)
    {
        // The command runs in the shell, and any status but 0 fails. A missing setfacl or
        // setfattr, or a file system without access lists or user attributes, therefore shows up
        // as a failure here.
        ASSERT_EQ(std::system(strCommand.c_str()), 0) << strCommand;
    }
    // Looks in the store's folder alone, which must exist, since directory_iterator throws
    // otherwise. Where the store is a link, the target's folder has to be searched separately.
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
    // The cases build on each other, as all use the same file: the access list set in the second
    // is still there when the third adds its attribute, so the last write has to keep both.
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
        // Taken after the set-up command and before the write, so that any difference comes from
        // the write alone.
        const std::string strBefore = AfxFileIdentityText(strFile);
        // Each case writes a different text, so a value left by the case before cannot pass for
        // the new one.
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
        // False for the dangling link: its target is missing at first, and the write has to create
        // it there instead of putting a file in the link's place.
        bool bExists;
    } cases[] = {
        {"relative", "../dotfiles/registry.reg", true},
        {"absolute", dotfiles / "absolute.reg", true},
        {"dangling", "../dotfiles/new.reg", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // The system resolves a relative link from the folder that holds the link, not from the
        // working directory, so the test has to build the target's path in the same way.
        const fs::path target = c.linkTo.is_absolute() ? c.linkTo : StoreFolder() / c.linkTo;
        if (c.bExists)
        {
            std::ofstream(target) << "";
            // Sets the mode outright, because the mode of a new file depends on the umask and the
            // check after the write needs a known one. The stream above is a temporary and is
            // already closed.
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
        }
        fs::create_symlink(c.linkTo, StoreFile());

        WriteValue(std::string("/through ") + c.pszName);

        ASSERT_TRUE(fs::is_symlink(StoreFile())) << "the link was replaced";
        // The link's own text is compared, not the place it leads to: a relative link turned into
        // an absolute one would fail.
        EXPECT_EQ(fs::read_symlink(StoreFile()), c.linkTo);
        EXPECT_EQ(StoredValue(), std::string("/through ") + c.pszName);
        EXPECT_NE(ReadStoreFile().find(std::string("/through ") + c.pszName), std::string::npos);
        if (c.bExists)
        {
            EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write);
        }
        // Leftovers() would miss a temporary file made beside the target, so this folder is
        // searched here.
        for (const auto& entry : fs::directory_iterator(dotfiles))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos);
        // Removes the link and not its target, which frees the name for the next case's
        // create_symlink.
        fs::remove(StoreFile());
    }
}

// A store that is a link to a damaged file stays that link: the file it
// leads to is set aside beside itself, whole, and the next change writes a
// new file there.
TEST_F(RegistryFileTest, DamagedFileBehindALinkIsSetAsideAndTheLinkStays)
{
    const fs::path dotfiles = m_dir / "dotfiles";
    fs::create_directories(dotfiles);
    fs::create_directories(StoreFolder());
    // The closing quote of the value is missing, which makes the file as a whole unreadable as
    // settings.
    const std::string strDamaged = "[HKEY_CURRENT_USER\\software]\n\"File1\"=\"/a\n";
    std::ofstream(dotfiles / "registry.reg", std::ios::binary) << strDamaged;
    fs::create_symlink("../dotfiles/registry.reg", StoreFile());

    // This read is what sets the file aside. The write after it then meets a link whose target is
    // gone, much like the dangling case above.
    EXPECT_EQ(StoredValue(), "(none)");
    WriteValue("/after");

    ASSERT_TRUE(fs::is_symlink(StoreFile())) << "the link was replaced";
    EXPECT_EQ(fs::read_symlink(StoreFile()), "../dotfiles/registry.reg");
    EXPECT_EQ(StoredValue(), "/after");
    std::vector<std::string> aside;
    for (const auto& entry : fs::directory_iterator(dotfiles))
    {
        const std::string strName = entry.path().filename().string();
        if (strName.starts_with("registry.reg.damaged-"))
            aside.push_back(strName);
    }
    // Exactly one copy: the read makes it, and neither the write nor the later read may add
    // another.
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(dotfiles / aside.front(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), strDamaged);
    // The link's folder must stay free of set-aside files, as the damaged file is renamed where it
    // really lies.
    for (const auto& entry : fs::directory_iterator(StoreFolder()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
}

// A settings file in UTF-16 LE, as the registry editor exports, is read
// and written back in UTF-16 LE.
TEST_F(RegistryFileTest, Utf16FileIsWrittenBackInUtf16)
{
    const std::string strUtf8 = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\" +
                                kKey + "]\r\n\"File2\"=\"/home/me/b\"\r\n";
    // FF FE is the byte order mark of UTF-16 LE. Each ASCII character then becomes its own byte
    // followed by a zero, so 'W' is 57 00.
    std::string strUtf16 = "\xFF\xFE";
    for (const char c : strUtf8) // ASCII only
        strUtf16 += std::string{c, '\0'};
    fs::create_directories(StoreFolder());
    std::ofstream(StoreFile(), std::ios::binary) << strUtf16;

    WriteValue("/home/me/a");

    const std::string strAfter = ReadStoreFile();
    ASSERT_TRUE(strAfter.starts_with("\xFF\xFE")) << strAfter;
    // The length is given because the literal contains zero bytes and would otherwise end at the
    // first one: 10 characters of "/home/me/b" make 20 bytes.
    EXPECT_NE(strAfter.find(std::string("/\0h\0o\0m\0e\0/\0m\0e\0/\0b\0", 20)), std::string::npos);
    EXPECT_EQ(StoredValue(), "/home/me/a");
    // The value that was in the file beforehand has to survive the rewrite and still decode to the
    // same text.
    const std::optional<CRegistry::Value> kept = CRegistry().QueryValue(kKey, "File2");
    EXPECT_EQ(kept, CRegistry::MakeString("/home/me/b"));
}

// As a plain user whose settings file belongs to another user (left by a
// run under sudo, say) in a folder that would let the user replace it: the
// file is read, a change is refused and says why, and the file stays the
// other user's, as it was.
TEST_F(RegistryFileTest, AnotherUsersFileIsReadButNotReplaced)
{
    // Root is needed to leave a file owned by root and then act as a different user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become nobody";
    WriteValue("/root/points");
    ASSERT_EQ(::chmod(StoreFile().c_str(), 0644), 0);
    // The folders and the lock file go to user 65534 while the settings file stays root's. Folder
    // rights and locking thus cannot be what stops the change, which leaves the file's owner as
    // the reason.
    for (const fs::path& path :
         {m_dir, StoreFolder(), StoreFile().parent_path() / "registry.reg.lock"})
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    const std::string strBefore = ReadStoreFile();
    // The function answers with the first thing that went wrong, or with an empty string when all
    // went as expected.
    const std::string strAnswer = RunAsNobody(
        [&]() -> std::string
        {
            CRegistry registry;
            if (StoredValue() != "/root/points")
                return "the file was not read";
            if (registry.SetValue(kKey, "File1", CRegistry::MakeString("/nobody/points")))
                return "the change was written";
            // Asked of the same object that refused the change, straight after the refusal.
            if (registry.GetLastRefusal() != CRegistry::Refusal::OtherOwner)
                return "the refusal does not say why";
            return {};
        });
    EXPECT_EQ(strAnswer, "");
    struct stat st
    {
    };
    ASSERT_EQ(::stat(StoreFile().c_str(), &st), 0);
    // A file replaced by the other user would now belong to 65534, even if its text were the same.
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(ReadStoreFile(), strBefore);
    EXPECT_TRUE(Leftovers().empty());
}
} // namespace
