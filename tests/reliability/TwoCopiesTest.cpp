// Two running copies of the program save the same point file and write their
// settings at exit, at the same time, over and over, while a third process
// watches: the point file is always one whole version, and the settings file
// is always readable and holds one copy's whole list.
#include "framework/app/CRecentFileList.h"
#include "framework/app/CWinApp.h"
#include "framework/file/CFileException.h"
#include "framework/settings/CRegistry.h"
#include "framework/settings/CRegistryTree.h"
#include "tests/reliability/CChildProcess.h"
#include "tests/reliability/PointFiles.h"
#include "tests/support/CFakeUserInterface.h"
#include "tests/support/CHostedApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/file.h>

namespace
{
constexpr int kRounds = 250;
constexpr auto kTimeLimit = std::chrono::seconds(12);
const std::string kListKey = "HKEY_CURRENT_USER\\software\\Test\\Dolmi\\Recent File List";

// The version that copy nCopy saves in round nRound, and its size.
int Version(int nCopy, int nRound)
{
    return nCopy * 1000 + nRound + 1;
}
int PointCount(int nCopy, int nRound)
{
    return nCopy == 0 ? 1 + nRound % 10 : 90 + nRound % 11;
}

// The recent files that copy nCopy holds after round nRound: four of its
// own, the last added first.
std::vector<std::string> RecentFiles(int nCopy, int nRound)
{
    std::vector<std::string> files;
    for (int i = 3; i >= 0; --i)
        files.push_back("/home/" + std::to_string(nCopy) + "/" + std::to_string(nRound) + "/" +
                        std::to_string(i));
    return files;
}

// Whether the bytes are one whole version that a copy saved.
bool IsWholeVersion(const Bytes& bytes)
{
    if (bytes.size() < 12)
        return false;
    const auto word = [&](std::size_t n)
    {
        return static_cast<std::int32_t>(
            std::uint32_t(bytes[n]) | std::uint32_t(bytes[n + 1]) << 8 |
            std::uint32_t(bytes[n + 2]) << 16 | std::uint32_t(bytes[n + 3]) << 24);
    };
    const int nCount = word(0);
    const int nVersion = word(4) / 1000;
    return nCount > 0 && bytes == AfxPointFileBytes(AfxVersionPoints(nVersion, nCount));
}

std::string ReadText(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The recent-file list in the settings text, File1 first; nothing when the
// text does not parse. A missing key is an empty list.
std::optional<std::vector<std::string>> ListIn(const std::string& strText)
{
    std::optional<CRegistryTree> tree = CRegistryTree::Parse(strText);
    if (!tree)
        return std::nullopt;
    std::vector<std::string> files;
    const CRegistryTree::Key* pKey = tree->Find(*CRegistryTree::SplitPath(kListKey));
    for (int i = 1; pKey != nullptr && i <= 4; ++i)
    {
        if (const CRegistryTree::Value* pValue = pKey->FindValue("File" + std::to_string(i)))
        {
            std::string strFile(pValue->data.begin(), pValue->data.end());
            files.push_back(strFile.substr(0, strFile.find('\0')));
        }
    }
    return files;
}

// Whether the list is one copy's whole list of one round.
bool IsOneCopysList(const std::vector<std::string>& files)
{
    for (int nCopy = 0; nCopy < 2; ++nCopy)
    {
        for (int nRound = 0; nRound < kRounds; ++nRound)
        {
            if (files == RecentFiles(nCopy, nRound))
                return true;
        }
    }
    return false;
}

std::string Join(const std::vector<std::string>& files)
{
    std::string strText;
    for (const std::string& strFile : files)
        strText += strFile + ";";
    return strText;
}

// How a copy's exit writes its settings.
enum class ExitWrite
{
    AsTheProgramDoes, // CWinApp::SaveStdProfileSettings alone
    InOneStoreBatch,  // the same under one CRegistry::CBatch
};

void PrintTo(ExitWrite eWrite, std::ostream* os)
{
    *os << (eWrite == ExitWrite::AsTheProgramDoes ? "as the program does" : "in one batch");
}

class TwoCopiesTest : public ::testing::TestWithParam<ExitWrite>
{
protected:
    void SetUp() override
    {
        if (const char* pszOld = std::getenv("XDG_CONFIG_HOME"))
            m_strOldConfig = pszOld;
        ::setenv("XDG_CONFIG_HOME", m_settings.Path().c_str(), 1);
    }
    void TearDown() override
    {
        if (m_strOldConfig)
            ::setenv("XDG_CONFIG_HOME", m_strOldConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    // One running copy: each round saves its version of the point file and
    // then runs the settings part of a start and an exit.
    std::string RunCopy(int nCopy)
    {
        const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
        int nRound = 0;
        int nSaved = 0;
        for (; nRound < kRounds && std::chrono::steady_clock::now() < deadline; ++nRound)
        {
            CFakeUserInterface ui;
            std::unique_ptr<CDolmiDoc> pDoc =
                AfxNewPointDoc(AfxVersionPoints(Version(nCopy, nRound), PointCount(nCopy, nRound)));
            if (pDoc->DoSave(m_strPath))
                ++nSaved;
            else if (ui.m_boxes.size() != 1 ||
                     ui.m_boxes[0].strText !=
                         AfxFileMessage(CFileException::sharingViolation, m_strPath))
                return "round " + std::to_string(nRound) + ": " +
                       (ui.m_boxes.empty() ? "no message" : ui.m_boxes[0].strText);

            CHostedApp<CWinApp> app("Dolmi");
            app.SetRegistryKey("Test");
            app.LoadStdProfileSettings(4);
            for (int i = 0; i < 4; ++i)
                app.AddToRecentFileList("/home/" + std::to_string(nCopy) + "/" +
                                        std::to_string(nRound) + "/" + std::to_string(i));
            if (GetParam() == ExitWrite::InOneStoreBatch)
            {
                CRegistry::CBatch batch(app.m_profile.GetRegistry());
                app.SaveStdProfileSettings();
            }
            else
            {
                app.SaveStdProfileSettings();
            }
        }
        if (nSaved == 0)
            return "never saved";
        std::printf("copy %d: %d rounds, %d saves, %d refused as a sharing violation\n", nCopy,
                    nRound, nSaved, nRound - nSaved);
        std::fflush(stdout);
        return {};
    }

    // Watches until fdStop reaches its end: every look at the point file
    // (through the open step) and at the settings file (under the store's
    // lock, as the store reads it) must find one whole version.
    std::string Watch(int fdStop)
    {
        const std::string strStore = CRegistry::GetUserFilePath();
        int nLooks = 0;
        std::string strProblems;
        bool bListSeen = false;
        for (;;)
        {
            pollfd stop{fdStop, POLLIN, 0};
            if (::poll(&stop, 1, 0) > 0)
                break;
            ++nLooks;
            {
                CFakeUserInterface ui;
                std::unique_ptr<CDolmiDoc> pDoc = AfxNewPointDoc();
                if (pDoc->OnOpenDocument(m_strPath))
                {
                    if (!IsWholeVersion(AfxPointFileBytes(AfxDocPoints(*pDoc))))
                        strProblems += "a torn point file; ";
                }
                else if (ui.m_boxes.size() != 1 ||
                         ui.m_boxes[0].strText !=
                             AfxFileMessage(CFileException::sharingViolation, m_strPath))
                    strProblems += "load: " + (ui.m_boxes.empty() ? "?" : ui.m_boxes[0].strText);
            }
            const int fdLock = ::open((strStore + ".lock").c_str(), O_RDWR | O_CLOEXEC);
            if (fdLock < 0)
                continue;
            if (::flock(fdLock, LOCK_EX) == 0)
            {
                const std::string strText = ReadText(strStore);
                std::optional<std::vector<std::string>> files = ListIn(strText);
                if (!files)
                    strProblems += "unreadable settings; ";
                else if (!files->empty() || bListSeen)
                {
                    bListSeen = true;
                    if (!IsOneCopysList(*files))
                        strProblems += "a mixed list: " + Join(*files) + " ";
                }
            }
            ::close(fdLock);
            if (strProblems.size() > 2000)
                break;
        }
        std::printf("watcher: %d looks at the point file and the settings\n", nLooks);
        std::fflush(stdout);
        if (!strProblems.empty())
            return strProblems;
        return nLooks > 0 ? std::string() : "no look";
    }

    CTempDir m_dir;
    CTempDir m_settings;
    std::string m_strPath = m_dir / "points";
    std::optional<std::string> m_strOldConfig;
};

TEST_P(TwoCopiesTest, PointFileAndSettingsStayWhole)
{
    CTempDir::WriteBytes(m_strPath, AfxPointFileBytes(AfxVersionPoints(1, 1)));
    int fdStop[2];
    ASSERT_EQ(::pipe(fdStop), 0);
    std::string strWatched;
    {
        CChildProcess watcher(
            [&]
            {
                ::close(fdStop[1]);
                return Watch(fdStop[0]);
            });
        std::string strCopies[2];
        {
            CChildProcess copy0(
                [&]
                {
                    ::close(fdStop[1]);
                    return RunCopy(0);
                });
            CChildProcess copy1(
                [&]
                {
                    ::close(fdStop[1]);
                    return RunCopy(1);
                });
            strCopies[0] = copy0.Wait();
            strCopies[1] = copy1.Wait();
        }
        ::close(fdStop[1]);
        strWatched = watcher.Wait();
        EXPECT_EQ(strCopies[0], "");
        EXPECT_EQ(strCopies[1], "");
    }
    ::close(fdStop[0]);
    EXPECT_EQ(strWatched, "");

    EXPECT_TRUE(IsWholeVersion(CTempDir::ReadBytes(m_strPath)));
    EXPECT_TRUE(AfxMirrorFiles(m_dir).empty());
    std::optional<std::vector<std::string>> files = ListIn(ReadText(CRegistry::GetUserFilePath()));
    ASSERT_TRUE(files);
    EXPECT_TRUE(IsOneCopysList(*files)) << Join(*files);
}
// The program's exit holds the store's lock across the whole write of its
// list (CWinApp::SaveStdProfileSettings); without it the five changes of
// CRecentFileList::WriteList interleave with another copy's and the list
// ends up mixed. The second case runs the exit inside an outer batch of its
// own, as a caller may: batches nest.
INSTANTIATE_TEST_SUITE_P(Exit, TwoCopiesTest,
                         ::testing::Values(ExitWrite::AsTheProgramDoes, ExitWrite::InOneStoreBatch),
                         [](const auto& caseInfo)
                         {
                             return std::string(caseInfo.param == ExitWrite::AsTheProgramDoes
                                                    ? "ProgramExit"
                                                    : "ProgramExitInsideAnOuterBatch");
                         });
} // namespace
