#include "framework/settings/CRegistry.h"

#include "framework/file/AfxTempFile.h"

#include "tests/support/CScriptedOsCalls.h"
#include "tests/support/RunAsNobody.h"
#include "tests/support/SettingsDir.h"
#include "tests/support/TestTimeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using Value = CRegistry::Value;

const std::string kAppKey = "software\\로컬 응용 프로그램 마법사에서 생성된 응용 프로그램\\Dolmi";

std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    return files;
}

class RegistryTest : public SettingsDirTest
{
protected:
    CRegistry m_registry;
};

TEST_F(RegistryTest, KeepsEveryValueTypeAcrossReads)
{
    const std::vector<std::pair<std::string, Value>> values = {
        {"Text", CRegistry::MakeString("/home/me/\"점\" \\ 파일")},
        {"Empty text", CRegistry::MakeString("")},
        {"Number", CRegistry::MakeDword(0x8000000a)},
        {"Binary", Value{REG_BINARY, {0x00, 0xff, 0x10}}},
        {"No bytes", Value{REG_BINARY, {}}},
        {"Multi", Value{REG_MULTI_SZ, {'a', 0, 'b', 0, 0}}},
        {"Expand", Value{REG_EXPAND_SZ, {'%', 'H', '%', 0}}},
        {"Two lines", Value{REG_SZ, {'a', '\n', 'b', 0}}},
        {"Unterminated", Value{REG_SZ, {'a', 'b'}}},
        {"Short number", Value{REG_DWORD, {1, 2}}},
        {"Odd type", Value{0x12345u, {7}}},
        {"", CRegistry::MakeString("unnamed")},
    };
    ASSERT_TRUE(m_registry.CreateKey(kAppKey + "\\Types"));
    for (const auto& [strName, value] : values)
        ASSERT_TRUE(m_registry.SetValue(kAppKey + "\\Types", strName, value)) << strName;

    CRegistry other;
    for (const auto& [strName, value] : values)
    {
        std::optional<Value> read = other.QueryValue(kAppKey + "\\Types", strName);
        ASSERT_TRUE(read) << strName;
        EXPECT_EQ(*read, value) << strName;
    }

    std::string strText = ReadStoreFile();
    EXPECT_NE(strText.find("\n\"Text\"=\"/home/me/\\\"점\\\" \\\\ 파일\"\n"), std::string::npos);
    EXPECT_NE(strText.find("\n\"Number\"=dword:8000000a\n"), std::string::npos);
    EXPECT_NE(strText.find("\n\"Binary\"=hex:00,ff,10\n"), std::string::npos);
    EXPECT_NE(strText.find("\n@=\"unnamed\"\n"), std::string::npos);
}

TEST_F(RegistryTest, NamesKeysAndValuesIgnoringAsciiCase)
{
    ASSERT_TRUE(m_registry.CreateKey("software\\Mixed Case\\Dolmi"));
    EXPECT_TRUE(m_registry.OpenKey("SOFTWARE\\mixed case\\DOLMI"));
    ASSERT_TRUE(m_registry.CreateKey("Software\\MIXED CASE\\dolmi\\Settings"));
    ASSERT_TRUE(m_registry.SetValue("software\\mixed case\\dolmi\\settings", "PreviewPages",
                                    CRegistry::MakeDword(3)));
    std::optional<Value> value =
        m_registry.QueryValue("SOFTWARE\\Mixed Case\\Dolmi\\Settings", "previewpages");
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, CRegistry::MakeDword(3));

    // The first spelling stays.
    EXPECT_EQ(m_registry.EnumSubKeys("software"), std::vector<std::string>{"Mixed Case"});
    EXPECT_NE(ReadStoreFile().find("[HKEY_CURRENT_USER\\software\\Mixed Case\\Dolmi\\Settings]\n"
                                   "\"PreviewPages\"="),
              std::string::npos);

    ASSERT_TRUE(m_registry.CreateKey(kAppKey));
    EXPECT_TRUE(m_registry.OpenKey(kAppKey));
    EXPECT_FALSE(m_registry.OpenKey(kAppKey + " "));
}

TEST_F(RegistryTest, KeepsKeysWithoutValues)
{
    ASSERT_TRUE(m_registry.CreateKey(kAppKey + "\\Settings"));
    ASSERT_TRUE(m_registry.CreateKey(kAppKey + "\\Recent File List"));
    ASSERT_TRUE(
        m_registry.SetValue(kAppKey + "\\Recent File List", "File1", CRegistry::MakeString("/a")));
    ASSERT_TRUE(m_registry.DeleteValue(kAppKey + "\\Recent File List", "File1"));
    EXPECT_FALSE(m_registry.DeleteValue(kAppKey + "\\Recent File List", "File1"));

    CRegistry other;
    EXPECT_TRUE(other.OpenKey(kAppKey + "\\Settings"));
    EXPECT_TRUE(other.OpenKey(kAppKey + "\\Recent File List"));
    EXPECT_FALSE(other.QueryValue(kAppKey + "\\Recent File List", "File1"));
    EXPECT_TRUE(other.HasSubKeys(kAppKey));
    EXPECT_FALSE(other.HasSubKeys(kAppKey + "\\Settings"));
    EXPECT_EQ(other.EnumSubKeys(kAppKey),
              (std::vector<std::string>{"Settings", "Recent File List"}));
    EXPECT_FALSE(other.EnumSubKeys(kAppKey + "\\Missing"));
}

TEST_F(RegistryTest, KeepsWhatItDoesNotKnow)
{
    const std::string strForeign = "Windows Registry Editor Version 5.00\n\n"
                                   "[HKEY_CURRENT_USER\\Software\\Other\\Program]\n"
                                   "\"Path\"=hex(2):25,00,48,00\n"
                                   "\"Count\"=dword:00000007\n\n"
                                   "[HKEY_LOCAL_MACHINE\\Software\\Elsewhere]\n"
                                   "@=\"kept\"\n";
    WriteStoreFile(strForeign);
    ASSERT_TRUE(m_registry.CreateKey(kAppKey + "\\Settings"));
    ASSERT_TRUE(
        m_registry.SetValue(kAppKey + "\\Settings", "PreviewPages", CRegistry::MakeDword(2)));

    std::optional<CRegistryTree> before = CRegistryTree::Parse(strForeign);
    std::optional<CRegistryTree> after = CRegistryTree::Parse(ReadStoreFile());
    ASSERT_TRUE(before);
    ASSERT_TRUE(after);
    for (const std::vector<std::string>& path :
         {std::vector<std::string>{"HKEY_CURRENT_USER", "Software", "Other", "Program"},
          std::vector<std::string>{"HKEY_LOCAL_MACHINE", "Software", "Elsewhere"}})
    {
        ASSERT_NE(after->Find(path), nullptr);
        EXPECT_EQ(*after->Find(path), *before->Find(path));
    }
    // The program's keys join the existing "Software" key.
    EXPECT_EQ(
        m_registry.EnumSubKeys("software"),
        (std::vector<std::string>{"Other", "로컬 응용 프로그램 마법사에서 생성된 응용 프로그램"}));
}

TEST_F(RegistryTest, SetsADamagedFileAsideAndStartsEmpty)
{
    const std::string strDamaged = "[HKEY_CURRENT_USER\\software\\Dolmi]\n\"File1\"=\"/a\n";
    WriteStoreFile(strDamaged);

    EXPECT_FALSE(m_registry.QueryValue("software\\Dolmi", "File1"));
    EXPECT_FALSE(m_registry.OpenKey("software\\Dolmi"));
    std::vector<fs::path> files = FilesIn(StoreFolder());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].string().starts_with("registry.reg.damaged-")) << files[0];
    EXPECT_EQ(files[1], "registry.reg.lock");
    std::ifstream in(StoreFolder() / files[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), strDamaged);

    // A second damaged file gets a name of its own.
    WriteStoreFile("not a settings file");
    ASSERT_TRUE(m_registry.CreateKey("software\\Dolmi"));
    files = FilesIn(StoreFolder());
    ASSERT_EQ(files.size(), 4u);
    EXPECT_TRUE(files[1].string().starts_with("registry.reg.damaged-")) << files[1];
    EXPECT_TRUE(m_registry.OpenKey("software\\Dolmi"));
}

TEST_F(RegistryTest, RewritesTheFilePrivatelyAndLeavesNoTemporaryFile)
{
    ASSERT_TRUE(m_registry.CreateKey(kAppKey));
    ASSERT_TRUE(m_registry.SetValue(kAppKey, "x", CRegistry::MakeString("1")));
    struct stat st;
    ASSERT_EQ(::stat(StoreFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(StoreFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(FilesIn(StoreFolder()), (std::vector<fs::path>{"registry.reg", "registry.reg.lock"}));
}

TEST_F(RegistryTest, ReadsNothingAndCreatesNothingWithoutAFile)
{
    EXPECT_FALSE(m_registry.OpenKey(kAppKey));
    EXPECT_FALSE(m_registry.QueryValue(kAppKey, "x"));
    EXPECT_FALSE(fs::exists(StoreFolder()));
}

TEST_F(RegistryTest, RefusesWhatTheFileCannotHold)
{
    EXPECT_FALSE(m_registry.CreateKey(""));
    EXPECT_FALSE(m_registry.CreateKey("a\\\\b"));
    EXPECT_FALSE(m_registry.CreateKey("a\\b\\"));
    EXPECT_FALSE(m_registry.CreateKey("line\nbreak"));
    ASSERT_TRUE(m_registry.CreateKey("a"));
    EXPECT_FALSE(m_registry.SetValue("a", "line\nbreak", CRegistry::MakeString("x")));
    // A value needs its key.
    EXPECT_FALSE(m_registry.SetValue("a\\missing", "x", CRegistry::MakeString("x")));
    EXPECT_FALSE(m_registry.OpenKey("a\\missing"));
}

TEST_F(RegistryTest, DeletesKeysWholeOrOnlyWhenEmpty)
{
    ASSERT_TRUE(m_registry.CreateKey("software\\Vendor\\Dolmi\\Recent File List"));
    ASSERT_TRUE(m_registry.CreateKey("software\\Vendor\\Dolmi\\Settings"));
    ASSERT_TRUE(m_registry.SetValue("software\\Vendor", "v", CRegistry::MakeString("x")));

    EXPECT_FALSE(m_registry.DeleteKey("software\\Vendor"));
    EXPECT_TRUE(m_registry.OpenKey("software\\Vendor\\Dolmi\\Settings"));
    EXPECT_TRUE(m_registry.DeleteKeyTree("SOFTWARE\\vendor\\dolmi"));
    EXPECT_FALSE(m_registry.OpenKey("software\\Vendor\\Dolmi"));
    EXPECT_FALSE(m_registry.DeleteKeyTree("software\\Vendor\\Dolmi"));
    EXPECT_TRUE(m_registry.DeleteKey("software\\Vendor"));
    EXPECT_FALSE(m_registry.OpenKey("software\\Vendor"));
    EXPECT_TRUE(m_registry.OpenKey("software"));
}

// ReplaceKey leaves what deleting the key and then creating it with each
// value would leave, as one change; a key with sub-keys cannot be deleted,
// so it keeps its old values beside the new ones.
TEST_F(RegistryTest, ReplacesAKeysValuesAsOneChange)
{
    const std::string strList = kAppKey + "\\Recent File List";
    const std::string strTree = kAppKey + "\\Tree";
    ASSERT_TRUE(m_registry.CreateKey(strList));
    ASSERT_TRUE(m_registry.SetValue(strList, "File1", CRegistry::MakeString("/old/1")));
    ASSERT_TRUE(m_registry.SetValue(strList, "File4", CRegistry::MakeString("/old/4")));
    ASSERT_TRUE(m_registry.CreateKey(strTree + "\\Child"));
    ASSERT_TRUE(m_registry.SetValue(strTree, "Old", CRegistry::MakeString("o")));
    ASSERT_TRUE(m_registry.CreateKey(kAppKey + "\\Settings"));

    const std::vector<std::pair<std::string, Value>> values = {
        {"File1", CRegistry::MakeString("/new/1")}, {"File2", CRegistry::MakeString("/new/2")}};
    const std::string strRespelt = kAppKey + "\\recent file list";
    EXPECT_TRUE(m_registry.ReplaceKey(strRespelt, values));
    std::optional<CRegistryTree> tree = CRegistryTree::Parse(ReadStoreFile());
    ASSERT_TRUE(tree);
    const CRegistryTree::Key* pApp =
        tree->Find(*CRegistryTree::SplitPath("HKEY_CURRENT_USER\\" + kAppKey));
    ASSERT_NE(pApp, nullptr);
    const CRegistryTree::Key* pList = pApp->FindSubKey("Recent File List");
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->GetName(), "recent file list"); // as a key made anew
    EXPECT_EQ(pList->GetValues(), values);
    EXPECT_NE(pApp->FindSubKey("Settings"), nullptr);

    // The same values again: the file is not rewritten.
    struct stat before
    {
    };
    ASSERT_EQ(::stat(StoreFile().c_str(), &before), 0);
    const std::string strBefore = ReadStoreFile();
    EXPECT_TRUE(CRegistry().ReplaceKey(strRespelt, values));
    EXPECT_TRUE(m_registry.ReplaceKey(strRespelt, values));
    struct stat after
    {
    };
    ASSERT_EQ(::stat(StoreFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadStoreFile(), strBefore);

    // A key with sub-keys keeps them and its old values.
    EXPECT_TRUE(m_registry.ReplaceKey(strTree, {{"New", CRegistry::MakeString("n")}}));
    EXPECT_EQ(m_registry.QueryValue(strTree, "Old"), CRegistry::MakeString("o"));
    EXPECT_EQ(m_registry.QueryValue(strTree, "New"), CRegistry::MakeString("n"));
    EXPECT_TRUE(m_registry.ReplaceKey(strTree, {}));
    EXPECT_TRUE(m_registry.OpenKey(strTree + "\\Child"));

    // No values: the key is gone, the keys above it are made.
    EXPECT_TRUE(m_registry.ReplaceKey(strList, {}));
    EXPECT_FALSE(m_registry.OpenKey(strList));
    EXPECT_TRUE(m_registry.ReplaceKey("software\\Vendor\\Dolmi\\List", {}));
    EXPECT_TRUE(m_registry.OpenKey("software\\Vendor\\Dolmi"));
    EXPECT_FALSE(m_registry.OpenKey("software\\Vendor\\Dolmi\\List"));

    // A name the file cannot hold changes nothing.
    const std::string strKept = ReadStoreFile();
    EXPECT_FALSE(m_registry.ReplaceKey(
        strList, {{"a", CRegistry::MakeString("1")}, {"line\nbreak", CRegistry::MakeString("2")}}));
    EXPECT_EQ(ReadStoreFile(), strKept);
}

TEST_F(RegistryTest, DoesNotReplaceAFileItCannotRead)
{
    fs::create_directories(StoreFile());
    EXPECT_FALSE(m_registry.CreateKey("software"));
    EXPECT_FALSE(m_registry.OpenKey("software"));
    EXPECT_TRUE(fs::is_directory(StoreFile()));
}

TEST_F(RegistryTest, FindsTheFileFromTheEnvironment)
{
    // The folder is the program's name, as the program gives it.
    const CProgramNames neutral = AfxGetProgramNames();
    CProgramNames names;
    names.strName = "dolmi";
    AfxSetProgramNames(names);
    EXPECT_EQ(CRegistry::GetUserFilePath(), (m_dir / "dolmi" / "registry.reg").string());
    std::optional<std::string> strHome;
    if (const char* pszHome = std::getenv("HOME"))
        strHome = pszHome;

    ::setenv("HOME", "/home/someone", 1);
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(CRegistry::GetUserFilePath(), "/home/someone/.config/dolmi/registry.reg");
    // A relative folder is no base folder and is ignored.
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(CRegistry::GetUserFilePath(), "/home/someone/.config/dolmi/registry.reg");
    ::setenv("HOME", "", 1);
    std::string strFromPasswd = CRegistry::GetUserFilePath();
    EXPECT_TRUE(strFromPasswd.ends_with("/.config/dolmi/registry.reg")) << strFromPasswd;
    EXPECT_NE(strFromPasswd, "/.config/dolmi/registry.reg");

    if (strHome)
        ::setenv("HOME", strHome->c_str(), 1);
    else
        ::unsetenv("HOME");
    AfxSetProgramNames(neutral);
    EXPECT_EQ(CRegistry("/elsewhere/x.reg").GetFilePath(), "/elsewhere/x.reg");
}

// A file that changes behind the store's back is seen: by a change at once,
// even when it was just written in place with the same size (its times may
// not have moved on), and by a read once a file-time step has passed since
// the last read, or at once when it was old enough to be trusted; and when
// it is replaced by another writer.
TEST_F(RegistryTest, SeesEveryChangeOfTheFileMadeElsewhere)
{
    const std::string strHeading =
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\software\\Dolmi]\n";
    auto queryFile1 = [&] { return m_registry.QueryValue("software\\Dolmi", "File1"); };
    auto waitUntilSettled = [&]
    {
        struct stat st;
        ASSERT_EQ(::stat(StoreFile().c_str(), &st), 0);
        while (::time(nullptr) <= st.st_ctim.tv_sec + 3)
            ::usleep(50'000);
    };

    WriteStoreFile(strHeading + "\"File1\"=\"/a\"\n");
    EXPECT_EQ(queryFile1(), CRegistry::MakeString("/a"));
    WriteStoreFile(strHeading + "\"File1\"=\"/b\"\n");
    ASSERT_TRUE(m_registry.SetValue("software\\Dolmi", "File2", CRegistry::MakeString("/x")));
    EXPECT_EQ(queryFile1(), CRegistry::MakeString("/b"));
    EXPECT_NE(ReadStoreFile().find("\"File1\"=\"/b\"\n\"File2\"=\"/x\"\n"), std::string::npos);

    WriteStoreFile(strHeading + "\"File1\"=\"/c\"\n");
    // Wait until the file's times are older than any file-time step, so that
    // the store may keep what it reads.
    waitUntilSettled();
    EXPECT_EQ(queryFile1(), CRegistry::MakeString("/c"));
    EXPECT_TRUE(m_registry.OpenKey("software\\Dolmi"));

    WriteStoreFile(strHeading + "\"File1\"=\"/d\"\n");
    EXPECT_EQ(queryFile1(), CRegistry::MakeString("/d"));

    CRegistry other;
    ASSERT_TRUE(other.SetValue("software\\Dolmi", "File1", CRegistry::MakeString("/e")));
    EXPECT_EQ(queryFile1(), CRegistry::MakeString("/e"));
    // A change made through this store starts from the other writer's file.
    ASSERT_TRUE(m_registry.SetValue("software\\Dolmi", "File2", CRegistry::MakeString("/f")));
    EXPECT_EQ(other.QueryValue("software\\Dolmi", "File1"), CRegistry::MakeString("/e"));
    EXPECT_EQ(other.QueryValue("software\\Dolmi", "File2"), CRegistry::MakeString("/f"));
}

// Many reads of a file written a moment ago, as a start-up makes them, read
// it once under one lock; the change that follows reads it again under the
// lock, since another copy may have rewritten it within the same time step.
TEST_F(RegistryTest, ReadsAYoungFileOnceForManyReads)
{
    WriteStoreFile("[HKEY_CURRENT_USER\\" + kAppKey + "\\Recent File List]\n\"File1\"=\"/a\"\n");
    CScriptedOsCalls os;
    auto countOn = [&](COsCalls::Call eCall, const std::string& strPath)
    {
        return std::count_if(os.Log().begin(), os.Log().end(),
                             [&](const CScriptedOsCalls::Record& r)
                             { return r.eCall == eCall && r.strPath == strPath; });
    };
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(m_registry.CreateKey(kAppKey + "\\Recent File List"));
        EXPECT_EQ(m_registry.QueryValue(kAppKey + "\\Recent File List", "File1"),
                  CRegistry::MakeString("/a"));
        EXPECT_FALSE(m_registry.QueryValue(kAppKey + "\\Recent File List", "File2"));
        EXPECT_TRUE(m_registry.OpenKey(kAppKey));
    }
    EXPECT_EQ(countOn(COsCalls::Call::Open, StoreFile()), 1);
    EXPECT_EQ(countOn(COsCalls::Call::Read, StoreFile()), 2); // the text, then its end
    EXPECT_EQ(countOn(COsCalls::Call::Open, StoreFile().string() + ".lock"), 1);

    ASSERT_TRUE(
        m_registry.SetValue(kAppKey + "\\Recent File List", "File2", CRegistry::MakeString("/b")));
    // Read again (the write also opens the file, for its identity only).
    EXPECT_EQ(countOn(COsCalls::Call::Read, StoreFile()), 4);
}

// Runs fn in a child process that is killed when the test's time is up; its
// exit status, or -1 when it hung or crashed.
int RunBounded(const std::function<bool()>& fn)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::alarm(TestTimeLimit::LeftSeconds());
        ::_exit(fn() ? 0 : 1);
    }
    int nStatus = 0;
    if (pid < 0 || ::waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus))
        return -1;
    return WEXITSTATUS(nStatus);
}

// Only a regular file is read; a pipe, a device or a link to one neither
// blocks the store nor is read, and stays as it is, also through a change.
// A link to a regular settings file is read like the file.
TEST_F(RegistryTest, ReadsOnlyARegularFile)
{
    struct Case
    {
        const char* pszName;
        std::function<void(const fs::path&)> fnMake;
        bool bRead;
    };
    const std::string strText =
        "[HKEY_CURRENT_USER\\" + kAppKey + "\\Settings]\n\"PreviewPages\"=dword:00000003\n";
    const std::vector<Case> cases = {
        {"a pipe", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, false},
        {"a link to /dev/zero", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
         false},
        {"a link to /dev/null", [](const fs::path& path) { fs::create_symlink("/dev/null", path); },
         false},
        {"a link to a regular file",
         [&](const fs::path& path)
         {
             std::ofstream(path.string() + ".real", std::ios::binary) << strText;
             fs::create_symlink("registry.reg.real", path);
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        fs::remove_all(StoreFolder());
        fs::create_directories(StoreFolder());
        c.fnMake(StoreFile());
        const fs::file_status before = fs::symlink_status(StoreFile());
        const int nStatus = RunBounded(
            [&]
            {
                CRegistry registry;
                const bool bRead = registry.QueryValue(kAppKey + "\\Settings", "PreviewPages") ==
                                   CRegistry::MakeDword(3);
                const bool bCreated = registry.CreateKey(kAppKey + "\\New");
                return bRead == c.bRead && bCreated == c.bRead;
            });
        EXPECT_EQ(nStatus, 0) << "hung, crashed or read what it should not";
        if (!c.bRead)
        {
            EXPECT_EQ(fs::symlink_status(StoreFile()).type(), before.type());
        }
    }
}

// A settings file beyond the size limit is set aside unread, like a damaged
// one; one at the limit is read.
TEST_F(RegistryTest, SetsAsideAFileBeyondTheSizeLimit)
{
    const std::string strValue =
        "[HKEY_CURRENT_USER\\" + kAppKey + "\\Settings]\n\"PreviewPages\"=dword:00000003\n";
    for (const std::size_t nSize : {CRegistry::kMaxFileSize, CRegistry::kMaxFileSize + 1})
    {
        SCOPED_TRACE(nSize);
        fs::remove_all(StoreFolder());
        // Padded with a comment line up to the size.
        std::string strText = strValue + ";";
        strText += std::string(nSize - strText.size() - 1, 'x') + "\n";
        ASSERT_EQ(strText.size(), nSize);
        WriteStoreFile(strText);

        const bool bRead = CRegistry().QueryValue(kAppKey + "\\Settings", "PreviewPages") ==
                           CRegistry::MakeDword(3);
        EXPECT_EQ(bRead, nSize <= CRegistry::kMaxFileSize);
        std::vector<fs::path> files = FilesIn(StoreFolder());
        if (bRead)
        {
            EXPECT_EQ(files, (std::vector<fs::path>{"registry.reg", "registry.reg.lock"}));
            continue;
        }
        ASSERT_EQ(files.size(), 2u);
        EXPECT_TRUE(files[0].string().starts_with("registry.reg.damaged-")) << files[0];
        EXPECT_EQ(fs::file_size(StoreFolder() / files[0]), nSize);
    }
}

// A change that would take the file past the size limit is not written:
// the file keeps all it holds and is read again, never set aside.
TEST_F(RegistryTest, ChangePastTheSizeLimitIsNotWritten)
{
    const std::string strValue =
        "[HKEY_CURRENT_USER\\" + kAppKey + "\\Settings]\n\"PreviewPages\"=dword:00000003\n";
    std::string strText = "Windows Registry Editor Version 5.00\n\n" + strValue + "\"Pad\"=\"";
    strText += std::string(CRegistry::kMaxFileSize - 100 - strText.size(), 'x') + "\"\n";
    WriteStoreFile(strText);
    ASSERT_EQ(CRegistry().QueryValue(kAppKey + "\\Settings", "PreviewPages"),
              CRegistry::MakeDword(3));
    EXPECT_FALSE(m_registry.SetValue(kAppKey + "\\Settings", "Long",
                                     CRegistry::MakeString(std::string(200, 'y'))));
    EXPECT_TRUE(m_registry.SetValue(kAppKey + "\\Settings", "Short", CRegistry::MakeDword(1)));
    EXPECT_EQ(CRegistry().QueryValue(kAppKey + "\\Settings", "PreviewPages"),
              CRegistry::MakeDword(3));
    EXPECT_FALSE(CRegistry().QueryValue(kAppKey + "\\Settings", "Long"));
    EXPECT_EQ(FilesIn(StoreFolder()), (std::vector<fs::path>{"registry.reg", "registry.reg.lock"}));
}

// A leftover of an interrupted write, as a killed write leaves it: a
// temporary file's name, the mark, and times a minute past.
void MakeLeftover(const fs::path& path, bool bMarked = true, bool bOld = true)
{
    std::ofstream(path, std::ios::binary) << "partial";
    if (bMarked)
    {
        ASSERT_EQ(::setxattr(path.c_str(), AfxTempFile::Mark().c_str(), "1", 1, 0), 0);
    }
    if (bOld)
    {
        const timespec times[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
}

// The leftovers of interrupted writes go at the first read: files of the
// temporary files' exact name form that are marked, regular files of this
// user, older than a minute and not locked by a writer. Nothing else is
// touched, however like a temporary file its name looks.
TEST_F(RegistryTest, RemovesOnlyItsOwnStaleTemporaryFiles)
{
    struct Case
    {
        const char* pszName;
        bool bMarked;
        bool bOld;
        bool bLocked;
        bool bLink;
        bool bOtherOwner;
        bool bRemoved;
    };
    const std::vector<Case> cases = {
        {"registry.reg.tmp-1-00000000000000a1", true, true, false, false, false, true},
        {"registry.reg.tmp-2-00000000000000a2", true, false, false, false, false, false},
        {"registry.reg.tmp-3-00000000000000a3", true, true, true, false, false, false},
        {"registry.reg.tmp-4-00000000000000a4", true, true, false, true, false, false},
        {"registry.reg.tmp-5-00000000000000a5", true, true, false, false, true, false},
        {"registry.reg.tmp-6-00000000000000a6", false, true, false, false, false, false},
        {"registry.reg.tmp-notes", false, true, false, false, false, false},
        {"registry.reg.tmp-backup", true, true, false, false, false, false},
        {"registry.reg.tmp-7-00000000000000A7", true, true, false, false, false, false},
        {"registry.reg.tmp-8-00000000000000a8.bak", true, true, false, false, false, false},
        {"registry.reg.tmp--00000000000000a9", true, true, false, false, false, false},
        {"registry.reg.damaged-6", true, true, false, false, false, false},
        {"other.reg.tmp-7-00000000000000aa", true, true, false, false, false, false},
    };
    const bool bRoot = ::geteuid() == 0;
    WriteStoreFile("[HKEY_CURRENT_USER\\software]\n");
    std::vector<int> locks;
    for (const Case& c : cases)
    {
        if (c.bOtherOwner && !bRoot)
            continue;
        const fs::path path = StoreFolder() / c.pszName;
        if (c.bLink)
        {
            MakeLeftover(StoreFolder() / "elsewhere");
            fs::create_symlink("elsewhere", path);
        }
        else
            MakeLeftover(path, c.bMarked, c.bOld);
        if (c.bOtherOwner)
        {
            ASSERT_EQ(::lchown(path.c_str(), 65534, 65534), 0);
        }
        if (c.bLocked)
        {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            locks.push_back(fd);
        }
    }
    EXPECT_TRUE(m_registry.OpenKey("software"));
    for (const Case& c : cases)
    {
        if (c.bOtherOwner && !bRoot)
            continue;
        EXPECT_EQ(!fs::exists(fs::symlink_status(StoreFolder() / c.pszName)), c.bRemoved)
            << c.pszName;
    }
    EXPECT_TRUE(fs::exists(StoreFolder() / "elsewhere"));
    for (const int fd : locks)
        ::close(fd);
}

// A file that is moved onto a leftover's name just after the leftover was
// examined, before it is removed, is not removed: only the file examined
// goes, and the other is found at its name afterwards.
TEST_F(RegistryTest, KeepsAFileMovedOntoALeftoverAsItIsRemoved)
{
    WriteStoreFile("[HKEY_CURRENT_USER\\software]\n");
    const fs::path leftover = StoreFolder() / "registry.reg.tmp-1-00000000000000a1";
    const fs::path notes = StoreFolder() / "notes";
    MakeLeftover(leftover);
    std::ofstream(notes, std::ios::binary) << "the user's notes";
    bool bMoved = false;
    {
        CScriptedOsCalls os;
        os.m_fnBeforeCall = [&](COsCalls::Call eCall, const std::string& strPath)
        {
            if (!bMoved && (eCall == COsCalls::Call::Rename || eCall == COsCalls::Call::Unlink) &&
                strPath.starts_with(leftover.string()))
            {
                bMoved = true;
                fs::rename(notes, leftover);
            }
        };
        EXPECT_TRUE(m_registry.OpenKey("software"));
    }
    ASSERT_TRUE(bMoved) << "the leftover was not removed";
    std::ifstream in(leftover, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's notes");
    EXPECT_EQ(FilesIn(StoreFolder()),
              (std::vector<fs::path>{"registry.reg", "registry.reg.lock", leftover.filename()}));
}

// As a plain user whose settings folder holds a stale temporary file of
// another user (left by a run under sudo, say), which the folder would let it
// delete: that file stays, and the user's own stale one goes.
TEST_F(RegistryTest, LeavesAnotherUsersLeftoverAloneAsAPlainUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become nobody";
    WriteStoreFile("[HKEY_CURRENT_USER\\software]\n");
    const fs::path own = StoreFolder() / "registry.reg.tmp-1-0000000000000001";
    const fs::path roots = StoreFolder() / "registry.reg.tmp-2-0000000000000002";
    for (const fs::path& path : {own, roots})
        MakeLeftover(path);
    for (const fs::path& path : {m_dir, StoreFolder(), StoreFile(), own})
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    const std::string strAnswer = RunAsNobody(
        [&]() -> std::string
        {
            if (!CRegistry().OpenKey("software"))
                return "the settings were not read";
            if (fs::exists(own))
                return "its own leftover stayed";
            if (!fs::exists(roots))
                return "another user's leftover was removed";
            return {};
        });
    EXPECT_EQ(strAnswer, "");
}

// The temporary names come from a generator seeded in each process: two
// processes with the same history draw different names.
TEST_F(RegistryTest, TemporaryNamesDifferBetweenProcesses)
{
    auto drawName = [&]() -> std::string
    {
        bool bOk = false;
        const std::string strName = RunInChild(
            [&]
            {
                std::string strDrawn;
                CScriptedOsCalls os;
                CRegistry().CreateKey("software\\Probe" + std::to_string(::getpid()));
                for (const CScriptedOsCalls::Record& r : os.Log())
                {
                    if (r.eCall == COsCalls::Call::LinkOpenFile ||
                        (r.eCall == COsCalls::Call::Open && (r.nFlags & O_EXCL) != 0))
                        strDrawn = r.strPath.substr(r.strPath.rfind('-') + 1);
                }
                return strDrawn;
            },
            bOk);
        return bOk ? strName : std::string();
    };
    // This process draws first, so that the children start from a generator
    // that has been used.
    ASSERT_TRUE(CRegistry().CreateKey("software\\Parent"));
    const std::string strFirst = drawName();
    const std::string strSecond = drawName();
    EXPECT_FALSE(strFirst.empty());
    EXPECT_FALSE(strSecond.empty());
    EXPECT_NE(strFirst, strSecond);
}

// Two processes change the same key at once, many times: each change is a
// whole, readable file, neither loses the other's values, and the shared value
// is the one written last.
TEST_F(RegistryTest, TwoWritersAtOnceNeitherTearNorLoseTheFile)
{
    constexpr int kWrites = 150;
    const std::string strKey = kAppKey + "\\Recent File List";
    ASSERT_TRUE(m_registry.CreateKey(strKey));

    pid_t children[2];
    for (int nChild = 0; nChild < 2; ++nChild)
    {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            ::alarm(TestTimeLimit::LeftSeconds());
            CRegistry registry;
            const std::string strOwn = nChild == 0 ? "A" : "B";
            int nFailures = 0;
            for (int i = 0; i < kWrites; ++i)
            {
                std::string strPath = "/home/" + strOwn + "/" + std::to_string(i);
                nFailures += !registry.SetValue(strKey, "Shared", CRegistry::MakeString(strPath));
                nFailures +=
                    !registry.SetValue(strKey, strOwn, CRegistry::MakeDword(static_cast<UINT>(i)));
                nFailures += !registry.QueryValue(strKey, strOwn).has_value();
            }
            ::_exit(nFailures == 0 ? 0 : 1);
        }
        children[nChild] = pid;
    }
    for (pid_t pid : children)
    {
        int nStatus = 0;
        ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
        EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << nStatus;
    }

    ASSERT_TRUE(CRegistryTree::Parse(ReadStoreFile()));
    EXPECT_EQ(FilesIn(StoreFolder()), (std::vector<fs::path>{"registry.reg", "registry.reg.lock"}));
    EXPECT_EQ(m_registry.QueryValue(strKey, "A"), CRegistry::MakeDword(kWrites - 1));
    EXPECT_EQ(m_registry.QueryValue(strKey, "B"), CRegistry::MakeDword(kWrites - 1));
    std::optional<Value> shared = m_registry.QueryValue(strKey, "Shared");
    ASSERT_TRUE(shared);
    std::string strLast = std::to_string(kWrites - 1);
    EXPECT_TRUE(*shared == CRegistry::MakeString("/home/A/" + strLast) ||
                *shared == CRegistry::MakeString("/home/B/" + strLast));
}

} // namespace
