/*
 * Runs an application object through start-up, its command line, its recent files and its exit,
 * and checks what reaches the settings file, the message boxes and the desktop. The fixture's
 * Start makes the entry calls in their needed order; tests that need earlier settings write the
 * file before it, because Start loads them. ExitInstance is the point at which the list goes back
 * to the file, so the checks on stored text come after it. The fake user interface records message
 * boxes instead of waiting for an answer, and tests that loop over cases clear what the case
 * before left behind.
 */
#include "framework/app/AfxOle.h"
#include "framework/app/CCommandLineInfo.h"
#include "framework/app/CDesktopRecentFiles.h"
#include "framework/app/CRecentFileList.h"
#include "framework/app/CWinApp.h"
#include "framework/core/AfxMsg.h"
#include "framework/core/AfxRes.h"
#include "framework/core/CCmdUI.h"
#include "framework/core/CMenu.h"
#include "framework/core/CProgramNames.h"
#include "framework/doc/AfxRecovery.h"
#include "framework/file/AfxTempFile.h"
#include "tests/support/CFakeUserInterface.h"
#include "tests/support/CHostedApp.h"
#include "tests/support/CScriptedOsCalls.h"
#include "tests/support/SettingsDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace
{
const std::string g_strRegistryKey = "로컬 응용 프로그램 마법사에서 생성된 응용 프로그램";
// The closing bracket is left off so that a test can add a subkey: with "\\Settings]" appended it
// becomes a complete section line of the settings file.
const std::string g_strAppKey = "[HKEY_CURRENT_USER\\software\\" + g_strRegistryKey + "\\Dolmi";

// An application started as the entry point starts it, with its settings in
// a folder of the test's own.
class AppTest : public SettingsDirTest
{
protected:
    // Takes the arguments after the program's path. A failed ASSERT in here leaves only this
    // helper, not the test that called it.
    void Start(std::vector<std::string> args = {})
    {
        std::vector<std::string> argv = {"/usr/bin/dolmi"};
        argv.insert(argv.end(), args.begin(), args.end());
        // The pointers lead into the strings of argv, so argv must be complete before they are
        // collected; a later insertion could move the strings.
        std::vector<char*> pointers;
        for (std::string& strArg : argv)
            pointers.push_back(strArg.data());
        ASSERT_TRUE(AfxWinInit(static_cast<int>(pointers.size()), pointers.data()));
        ASSERT_TRUE(m_app.InitApplication());
        // The key has to be set before the settings are loaded, as it moves the profile from an
        // INI file name to a place below the registry key. The 4 is the greatest length of the
        // recent file list.
        m_app.SetRegistryKey(g_strRegistryKey);
        m_app.LoadStdProfileSettings(4);
    }

    // Declared before m_app, so it is constructed first and is still there while the application
    // is destroyed.
    CFakeUserInterface m_ui;
    CHostedApp<CWinApp> m_app;
};

TEST_F(AppTest, EntryFixesTheNames)
{
    EXPECT_EQ(AfxGetApp(), &m_app);
    std::vector<std::string> argv = {"/opt/bin/dolmi", "-p", "f"};
    char* pointers[] = {argv[0].data(), argv[1].data(), argv[2].data()};
    ASSERT_TRUE(AfxWinInit(3, pointers));
    EXPECT_EQ(m_app.m_strExeName, "dolmi");
    EXPECT_EQ(m_app.m_strAppName, "Dolmi"); // string 57344
    EXPECT_EQ(m_app.m_strProfileName, "dolmi.INI");
    EXPECT_EQ(m_app.m_argv, argv);
    EXPECT_EQ(m_app.m_nCmdShow, SW_SHOWDEFAULT);

    // Until this call the profile is named after the program file, dolmi.INI; from here on it is
    // the application's name below the key.
    m_app.SetRegistryKey(g_strRegistryKey);
    EXPECT_EQ(m_app.m_strProfileName, "Dolmi");
    EXPECT_EQ(m_app.m_profile.GetAppKeyPath(), "software\\" + g_strRegistryKey + "\\Dolmi");
}

// What users keep between runs is found by the program's names, which the
// entry hands to the framework: the settings and recovery folders, the mark of
// the temporary files, the program file's name when the command line has none.
TEST_F(AppTest, EntryHandsTheProgramsNamesToTheFramework)
{
    // Set before Start, since the entry hands it on. The path in argv[0] still ends in dolmi, so
    // the folder "other" checked below shows that the name comes from this field and not from the
    // command line.
    m_app.m_programNames.strName = "other";
    Start();
    ASSERT_TRUE(m_app.WriteProfileString("Settings", "Entry", "value"));
    EXPECT_TRUE(std::filesystem::is_regular_file(m_dir / "other" / "registry.reg"));
    EXPECT_TRUE(AfxGetRecoveryFolder().ends_with("/other")) << AfxGetRecoveryFolder();
    EXPECT_EQ(AfxTempFile::Mark(), "user.other.save-copy");
    ASSERT_TRUE(AfxWinInit(0, nullptr));
    EXPECT_EQ(m_app.m_strExeName, "other");
}

TEST_F(AppTest, NamedApplicationKeepsItsName)
{
    // A name given to the constructor is kept by the entry. The fixture's application has none and
    // gets "Dolmi" from the string table.
    CHostedApp<CWinApp> named("Other");
    char szArg0[] = "dolmi";
    char* argv[] = {szArg0};
    ASSERT_TRUE(AfxWinInit(1, argv));
    EXPECT_EQ(named.m_strAppName, "Other");
}

TEST_F(AppTest, MessageBoxCaptionAndIcon)
{
    Start();
    // An icon is added only where the caller gave none: a question mark for the yes/no types, an
    // exclamation mark for the others. MB_YESNO with MB_ICONASTERISK therefore passes unchanged.
    const struct
    {
        UINT nType;
        UINT nShown;
    } cases[] = {
        {MB_OK, MB_OK | MB_ICONEXCLAMATION},
        {MB_OKCANCEL, MB_OKCANCEL | MB_ICONEXCLAMATION},
        {MB_YESNO, MB_YESNO | MB_ICONQUESTION},
        {MB_YESNOCANCEL, MB_YESNOCANCEL | MB_ICONQUESTION},
        {MB_OK | MB_ICONHAND, MB_OK | MB_ICONHAND},
        {MB_YESNO | MB_ICONASTERISK, MB_YESNO | MB_ICONASTERISK},
    };
    for (const auto& c : cases)
    {
        m_ui.m_boxes.clear();
        AfxMessageBox("text", c.nType);
        ASSERT_EQ(m_ui.m_boxes.size(), 1u);
        EXPECT_EQ(m_ui.m_boxes[0].strCaption, "Dolmi");
        EXPECT_EQ(m_ui.m_boxes[0].nType, c.nShown) << c.nType;
    }
    m_ui.m_boxes.clear();
    // The overload that takes an ID loads its text from the string table, and its default type
    // gets the same exclamation mark as a plain MB_OK.
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    ASSERT_EQ(m_ui.m_boxes.size(), 1u);
    EXPECT_EQ(m_ui.m_boxes[0].strText, "Failed to create empty document.");
    EXPECT_EQ(m_ui.m_boxes[0].nType, MB_OK | MB_ICONEXCLAMATION);
}

TEST_F(AppTest, FirstRunCreatesTheKeysAndWritesNoList)
{
    Start();
    EXPECT_EQ(m_app.ExitInstance(), 0);
    const std::string strStore = ReadStoreFile();
    // The Settings key appears although no value is stored in it. The list and the page count had
    // nothing to keep, so neither may show up.
    EXPECT_NE(strStore.find(g_strAppKey + "\\Settings]"), std::string::npos) << strStore;
    EXPECT_EQ(strStore.find("Recent File List]"), std::string::npos) << strStore;
    EXPECT_EQ(strStore.find("PreviewPages"), std::string::npos) << strStore;
}

TEST_F(AppTest, PreviewPagesAndListAreCarriedToExit)
{
    WriteStoreFile(g_strAppKey + "\\Settings]\n\"PreviewPages\"=dword:00000003\n\n" + g_strAppKey +
                   "\\Recent File List]\n\"File1\"=\"/a/one\"\n\"File2\"=\"/a/two\"\n");
    Start();
    EXPECT_EQ(m_app.m_nNumPreviewPages, 3u);
    ASSERT_TRUE(m_app.m_pRecentFileList);
    EXPECT_EQ((*m_app.m_pRecentFileList)[0], "/a/one");
    // A new path goes to the front: one, two becomes three, one, two. That is within the limit of
    // 4, so nothing drops out and /a/two ends as File3.
    m_app.AddToRecentFileList("/a/three");
    m_app.ExitInstance();

    const std::string strStore = ReadStoreFile();
    EXPECT_NE(strStore.find("\"PreviewPages\"=dword:00000003"), std::string::npos) << strStore;
    EXPECT_NE(strStore.find("\"File1\"=\"/a/three\""), std::string::npos) << strStore;
    EXPECT_NE(strStore.find("\"File3\"=\"/a/two\""), std::string::npos) << strStore;
}

// A run that changes nothing does not rewrite the settings file at its
// exit: the same file, byte for byte, not a new copy of it.
TEST_F(AppTest, ExitWithNothingChangedLeavesTheSettingsFileAlone)
{
    const std::string strText =
        g_strAppKey + "\\Recent File List]\n\"File1\"=\"/a/one\"\n\"File2\"=\"/a/two\"\n\n" +
        g_strAppKey + "\\Settings]\n\"PreviewPages\"=dword:00000003\n";
    WriteStoreFile(strText);
    // The word struct is required, because plain stat names the function. The empty braces zero
    // the fields.
    struct stat before
    {
    };
    ASSERT_EQ(::stat(StoreFile().c_str(), &before), 0);
    Start();
    // Adding the path that already heads the list leaves the order as it was, so there is no
    // change to store.
    m_app.AddToRecentFileList("/a/one"); // first already
    m_app.ExitInstance();

    struct stat after
    {
    };
    ASSERT_EQ(::stat(StoreFile().c_str(), &after), 0);
    // Equal text alone would not prove that nothing was written: replacing the file with an
    // identical new one gives it another inode.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadStoreFile(), strText);
}

// A start-up reads the settings file once under one lock, also when the file
// was written a moment ago; the exit write reads it again under the lock, so
// what another running copy wrote meanwhile is kept beside this run's list.
TEST_F(AppTest, StartUpReadsAYoungSettingsFileOnceAndExitMergesWithIt)
{
    const std::string strList = g_strAppKey + "\\Recent File List]\n\"File1\"=\"/a/one\"\n\n" +
                                g_strAppKey + "\\Settings]\n\"PreviewPages\"=dword:00000003\n";
    WriteStoreFile(strList);
    // Created after the first WriteStoreFile, so the log cannot hold that write and the counts
    // below begin with Start.
    CScriptedOsCalls os;
    // Counts the logged calls of one kind on one exact path; the lock file has a path of its own
    // and is counted apart.
    auto callsOn = [&](COsCalls::Call eCall, const std::string& strPath)
    {
        return std::count_if(os.Log().begin(), os.Log().end(),
                             [&](const CScriptedOsCalls::Record& r)
                             { return r.eCall == eCall && r.strPath == strPath; });
    };
    auto opensOf = [&](const std::string& strPath)
    { return callsOn(COsCalls::Call::Open, strPath); };
    Start();
    EXPECT_EQ(m_app.m_nNumPreviewPages, 3u);
    ASSERT_TRUE(m_app.m_pRecentFileList);
    EXPECT_EQ((*m_app.m_pRecentFileList)[0], "/a/one");
    EXPECT_EQ(opensOf(StoreFile()), 1);
    EXPECT_EQ(opensOf(StoreFile().string() + ".lock"), 1);

    // Another copy of the program ends meanwhile and writes a key of its own.
    WriteStoreFile(strList + "\n[HKEY_CURRENT_USER\\software\\Other]\n\"x\"=\"y\"\n");
    m_app.AddToRecentFileList("/a/two");
    // Taken just before the exit. If start-up needed n reads, a total of 2n afterwards means that
    // the exit read the whole file once more.
    const auto nReadsAtStart = callsOn(COsCalls::Call::Read, StoreFile());
    m_app.ExitInstance();
    // Read again under the lock (the write opens the file once more, for its
    // identity only).
    EXPECT_EQ(callsOn(COsCalls::Call::Read, StoreFile()), 2 * nReadsAtStart);
    const std::string strStore = ReadStoreFile();
    EXPECT_NE(strStore.find("[HKEY_CURRENT_USER\\software\\Other]\n\"x\"=\"y\"\n"),
              std::string::npos)
        << strStore;
    // The exit puts this run's list, with /a/two now in front, into the freshly read text, so the
    // other program's key survives beside it.
    EXPECT_NE(strStore.find("\"File1\"=\"/a/two\"\n\"File2\"=\"/a/one\"\n"), std::string::npos)
        << strStore;
}

TEST_F(AppTest, NoRecentDocsHistoryPolicyMeansNoList)
{
    const std::string strPolicy =
        "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer]\n";
    // Of these values only the number 1 turns the policy on. Zero, a string "1" and a missing
    // value all leave the list in place.
    const struct
    {
        std::string strValue;
        bool bList;
    } cases[] = {
        {"\"NoRecentDocsHistory\"=dword:00000001", false},
        {"\"NoRecentDocsHistory\"=dword:00000000", true},
        {"\"NoRecentDocsHistory\"=\"1\"", true}, // another type is ignored
        {"", true},
    };
    for (const auto& c : cases)
    {
        WriteStoreFile(strPolicy + c.strValue + "\n");
        // The cases share one application, so a list left from the case before would spoil the
        // check on the pointer below.
        m_app.m_pRecentFileList.reset();
        Start();
        EXPECT_EQ(m_app.GetSysPolicyValue(AfxPolicyNoRecentDocsHistory), !c.bList) << c.strValue;
        EXPECT_EQ(m_app.m_pRecentFileList != nullptr, c.bList) << c.strValue;
    }

    // Without a list the place-holder stays disabled with its own text.
    WriteStoreFile(strPolicy + cases[0].strValue + "\n");
    m_app.m_pRecentFileList.reset();
    Start();
    CMenu menu;
    menu.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, "최근에 사용한 파일");
    CCmdUI update;
    update.m_nID = ID_FILE_MRU_FILE1;
    update.m_pMenu = &menu;
    update.m_nIndexMax = 1;
    m_app.OnUpdateRecentFileMenu(&update);
    // The mask picks out the grayed bit, so other state bits of the item do not matter.
    EXPECT_EQ(menu.GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(menu.GetMenuString(ID_FILE_MRU_FILE1, MF_BYCOMMAND), "최근에 사용한 파일");
    m_app.AddToRecentFileList("/a/b"); // nothing to add to
    m_app.ExitInstance();
    EXPECT_EQ(ReadStoreFile().find("Recent File List"), std::string::npos);
}

// The desktop's recent files get every path that enters the program's list,
// whatever that list's size, and nothing when the user wants no history.
TEST_F(AppTest, PathsGoToTheDesktopsRecentFilesUnlessThePolicySaysNo)
{
    // Stands in for the desktop's list and keeps the paths in the order they come, so the order is
    // checked as well.
    struct CRecordingRecentFiles : CDesktopRecentFiles
    {
        void Add(const std::string& strPathName) override { paths.push_back(strPathName); }
        std::vector<std::string> paths;
    };
    // The number is one digit short on purpose: each case adds the last one, so "1" makes
    // 00000001.
    const std::string strPolicy =
        "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer]\n"
        "\"NoRecentDocsHistory\"=dword:0000000";
    const struct
    {
        const char* pszPolicy; // the value's last digit
        UINT nMaxMRU;
        bool bDesktop;
    } cases[] = {
        {"0", 4, true},
        {"0", 0, true},
        {"1", 4, false},
    };
    for (const auto& c : cases)
    {
        WriteStoreFile(strPolicy + c.pszPolicy + "\n");
        m_app.m_pRecentFileList.reset();
        Start();
        // Start has already asked for a list of 4. This second call passes the case's own size;
        // with 0 the desktop must still get both paths.
        m_app.LoadStdProfileSettings(c.nMaxMRU);
        CRecordingRecentFiles desktop;
        {
            // The inner block ends the installation before desktop itself goes out of scope and
            // before its paths are compared.
            CServiceInstall<CDesktopRecentFiles> install(desktop);
            m_app.AddToRecentFileList("/a/one");
            m_app.AddToRecentFileList("/a/two");
        }
        EXPECT_EQ(desktop.paths, c.bDesktop ? std::vector<std::string>({"/a/one", "/a/two"})
                                            : std::vector<std::string>())
            << c.pszPolicy << " " << c.nMaxMRU;
    }
}

TEST_F(AppTest, RegisterEndsWithoutWritingBack)
{
    Start({"-Register"});
    CCommandLineInfo info;
    m_app.ParseCommandLine(info);
    // False tells the entry that the run is over once the switch has been handled, so no main
    // window is made.
    EXPECT_FALSE(m_app.ProcessShellCommand(info));
    // Added after the command so that the exit has a path it could write; the store must still
    // hold no File1.
    m_app.AddToRecentFileList("/a/b");
    m_app.ExitInstance();
    EXPECT_TRUE(m_ui.m_boxes.empty());
    // Reading the list made its key; nothing was written into it.
    EXPECT_EQ(ReadStoreFile().find("\"File1\""), std::string::npos) << ReadStoreFile();
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
}

TEST_F(AppTest, UnregisterRemovesTheKeyAndSaysSo)
{
    for (const bool bEmbedding : {false, true})
    {
        // The second key belongs to another program and must outlive the removal.
        WriteStoreFile(g_strAppKey + "\\Recent File List]\n\"File1\"=\"/a/one\"\n\n"
                                     "[HKEY_CURRENT_USER\\software\\Other]\n\"Kept\"=\"yes\"\n");
        // Both passes use the same fake interface, so boxes from the pass before must not be
        // counted.
        m_ui.m_boxes.clear();
        Start(bEmbedding ? std::vector<std::string>{"-UNREGSERVER", "-Embedding"}
                         : std::vector<std::string>{"-unregister"});
        CCommandLineInfo info;
        m_app.ParseCommandLine(info);
        EXPECT_FALSE(m_app.ProcessShellCommand(info));
        m_app.ExitInstance();

        const std::string strStore = ReadStoreFile();
        // The search is for the key above Dolmi, so that one must be gone too, and ExitInstance
        // must not have brought it back with the old list.
        EXPECT_EQ(strStore.find(g_strRegistryKey), std::string::npos) << strStore;
        EXPECT_NE(strStore.find("\"Kept\"=\"yes\""), std::string::npos) << strStore;
        // With -Embedding the same removal is done without a message.
        if (bEmbedding)
        {
            EXPECT_TRUE(m_ui.m_boxes.empty());
        }
        else
        {
            ASSERT_EQ(m_ui.m_boxes.size(), 1u);
            EXPECT_EQ(m_ui.m_boxes[0].strText, "System registry entries have been removed and the "
                                               "INI file (if any) was deleted.");
            EXPECT_EQ(m_ui.m_boxes[0].strCaption, "Dolmi");
            EXPECT_EQ(m_ui.m_boxes[0].nType, MB_OK | MB_ICONEXCLAMATION);
        }
    }
}

TEST_F(AppTest, PrintOfAFileThatDoesNotOpenEndsStartUpHidden)
{
    Start({"-p", "/nonexistent/points"});
    CCommandLineInfo info;
    m_app.ParseCommandLine(info);
    // The print switch makes the start-up open the file. As that fails, the result is False, and
    // the show command has changed from the entry's SW_SHOWDEFAULT to SW_HIDE, so no window would
    // flash up.
    EXPECT_FALSE(m_app.ProcessShellCommand(info));
    EXPECT_EQ(m_app.m_nCmdShow, SW_HIDE);
}

TEST_F(AppTest, OleStandInsAndTheirFailureHook)
{
    INITCOMMONCONTROLSEX init;
    init.dwSize = sizeof(init);
    init.dwICC = ICC_WIN95_CLASSES;
    // Two 32-bit fields without padding, the same size as the Windows structure.
    EXPECT_EQ(sizeof(init), 8u);
    EXPECT_TRUE(InitCommonControlsEx(&init));
    EXPECT_TRUE(AfxOleInit());
    AfxOleSetInitFailsForTesting(true);
    EXPECT_FALSE(AfxOleInit());
    // The forced failure is switched off again so that it does not reach later tests in the same
    // process. The check before it is an EXPECT, so this line runs even when that check fails.
    AfxOleSetInitFailsForTesting(false);
    EXPECT_TRUE(AfxOleInit());
}
} // namespace
