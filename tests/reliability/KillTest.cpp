// A save killed at any of its system calls leaves the file that was there
// with its old bytes or its complete new ones, and a later load opens it.
// Written in place (a file with a second hard link), the file may also hold
// the old or the new bytes followed by bytes that a load does not read.
#include "framework/file/CMirrorFile.h"
#include "framework/settings/CRegistry.h"
#include "tests/reliability/PointFiles.h"
#include "tests/support/CFakeUserInterface.h"
#include "tests/support/CScriptedOsCalls.h"
#include "tests/support/TestTimeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{
using KillPoint = CScriptedOsCalls::KillPoint;

// No save makes anywhere near this many calls; the loop ends at the first
// child that is not killed.
constexpr int kMaxCalls = 200;

struct KillCase
{
    const char* pszName;
    bool bTargetExists;
    bool bFromDialog;         // Save As with the dialog, else Save under the stored name
    bool bSecondLink = false; // the target has another name: saved in place
    int nOldCount = 3;
    int nNewCount = 100;
};

bool StartsWith(const Bytes& bytes, const Bytes& prefix)
{
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

class KillTest : public ::testing::TestWithParam<KillCase>
{
protected:
    // Forks a child that saves kNewPoints to m_strPath and is killed at the
    // call nOrdinal; its wait status.
    int SaveAndKill(int nOrdinal, KillPoint ePoint)
    {
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            ::alarm(TestTimeLimit::LeftSeconds());
            CFakeUserInterface ui;
            std::unique_ptr<CDolmiDoc> pDoc =
                AfxNewPointDoc(AfxVersionPoints(2, GetParam().nNewCount));
            if (GetParam().bFromDialog)
                ui.m_answers.push_back(m_strPath);
            bool bSaved = false;
            {
                CScriptedOsCalls os;
                os.KillAt(nOrdinal, ePoint);
                bSaved =
                    GetParam().bFromDialog ? pDoc->DoSave(std::nullopt) : pDoc->DoSave(m_strPath);
            }
            ::_exit(bSaved ? 0 : 1);
        }
        int nStatus = 0;
        ::waitpid(pid, &nStatus, 0);
        return nStatus;
    }

    CTempDir m_dir;
    std::string m_strPath = m_dir / "points";
};

TEST_P(KillTest, LeavesTheOldOrTheNewFile)
{
    const KillCase& c = GetParam();
    const std::vector<CPoint> kOldPoints = AfxVersionPoints(1, c.nOldCount);
    const std::vector<CPoint> kNewPoints = AfxVersionPoints(2, c.nNewCount);
    const Bytes oldBytes = AfxPointFileBytes(kOldPoints);
    const Bytes newBytes = AfxPointFileBytes(kNewPoints);
    const std::string strTwin = m_dir / "twin";
    int nKills = 0;
    int nOld = 0;
    int nNew = 0;
    int nLeftCopies = 0;
    for (const KillPoint ePoint : {KillPoint::BeforeCall, KillPoint::AfterCall})
    {
        int nOrdinal = 1;
        for (; nOrdinal <= kMaxCalls; ++nOrdinal)
        {
            SCOPED_TRACE(testing::Message()
                         << "killed " << (ePoint == KillPoint::BeforeCall ? "before" : "after")
                         << " call " << nOrdinal);
            std::filesystem::remove(m_strPath);
            std::filesystem::remove(strTwin);
            if (c.bTargetExists)
                CTempDir::WriteBytes(m_strPath, oldBytes);
            if (c.bSecondLink)
                std::filesystem::create_hard_link(m_strPath, strTwin);

            const int nStatus = SaveAndKill(nOrdinal, ePoint);
            if (WIFEXITED(nStatus))
            {
                // Fewer calls than nOrdinal: the save ran to its end.
                EXPECT_EQ(WEXITSTATUS(nStatus), 0);
                EXPECT_EQ(CTempDir::ReadBytes(m_strPath), newBytes);
                break;
            }
            ASSERT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGKILL) << nStatus;
            ++nKills;

            // A killed save cannot delete its copy; it is all that may stay,
            // and it is marked, so that the next save takes it for a
            // leftover once it is old enough.
            const std::vector<std::string> copies = AfxMirrorFiles(m_dir);
            for (const std::string& strCopy : copies)
            {
                ++nLeftCopies;
                const std::string strCopyPath = m_dir / strCopy;
                char cMark = 0;
                EXPECT_EQ(
                    ::getxattr(strCopyPath.c_str(), CMirrorFile::MirrorMark().c_str(), &cMark, 1),
                    1)
                    << "an unmarked copy " << strCopy;
                const timespec times[2] = {{::time(nullptr) - 2 * CMirrorFile::kStaleSeconds, 0},
                                           {::time(nullptr) - 2 * CMirrorFile::kStaleSeconds, 0}};
                ASSERT_EQ(::utimensat(AT_FDCWD, strCopyPath.c_str(), times, 0), 0);
            }
            if (!copies.empty() && std::filesystem::exists(m_strPath))
            {
                CMirrorFile next;
                ASSERT_TRUE(next.Open(m_strPath, CFile::modeCreate | CFile::modeReadWrite));
                next.Abort();
                EXPECT_TRUE(AfxMirrorFiles(m_dir).empty()) << "the next save left the copy";
            }
            for (const std::string& strCopy : AfxMirrorFiles(m_dir))
                std::filesystem::remove(m_dir / strCopy);
            const std::size_t nNames = c.bSecondLink ? 2u : 1u;
            EXPECT_EQ(m_dir.Names().size(), std::filesystem::exists(m_strPath) ? nNames : 0u);

            if (!std::filesystem::exists(m_strPath))
            {
                // Only a file that did not exist may still be missing.
                EXPECT_FALSE(c.bTargetExists);
                continue;
            }
            const Bytes after = CTempDir::ReadBytes(m_strPath);
            if (c.bSecondLink)
            {
                EXPECT_EQ(CTempDir::ReadBytes(strTwin), after) << "the names were split";
            }
            // In place, the bytes past the content's end are left over.
            const bool bNew = c.bSecondLink ? StartsWith(after, newBytes) : after == newBytes;
            const bool bOld = c.bSecondLink ? StartsWith(after, oldBytes) : after == oldBytes;
            if (bNew)
                ++nNew;
            else if (bOld)
                ++nOld;
            else
            {
                // A new file written directly may be caught empty, never
                // part-written: its bytes go out in one write.
                EXPECT_TRUE(!c.bTargetExists && after.empty())
                    << "neither the old nor the new file: " << after.size() << " bytes";
            }

            CFakeUserInterface ui;
            std::unique_ptr<CDolmiDoc> pLoaded = AfxNewPointDoc();
            EXPECT_TRUE(pLoaded->OnOpenDocument(m_strPath));
            EXPECT_TRUE(ui.m_boxes.empty());
            if (bNew)
            {
                EXPECT_EQ(AfxDocPoints(*pLoaded), kNewPoints);
            }
            else if (bOld)
            {
                EXPECT_EQ(AfxDocPoints(*pLoaded), kOldPoints);
            }
        }
        EXPECT_LT(nOrdinal, kMaxCalls) << "the save never ended";
    }
    EXPECT_GT(nKills, 5);
    if (c.bTargetExists)
    {
        EXPECT_GT(nOld, 0);
    }
    EXPECT_GT(nNew, 0);
    RecordProperty("kills", nKills);
    std::cout << c.pszName << ": " << nKills << " kills survived (" << nOld << " old, " << nNew
              << " new, " << nLeftCopies << " copies left by the kill)\n";
}

const KillCase g_killCases[] = {
    {"SaveOverAFile", true, false},
    {"SaveAsOntoAFile", true, true},
    {"SaveAsNewFile", false, true},
    {"SaveInPlaceGrowing", true, false, true, 3, 100},
    {"SaveInPlaceShrinking", true, false, true, 100, 3},
};

INSTANTIATE_TEST_SUITE_P(Table, KillTest, ::testing::ValuesIn(g_killCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.pszName); });
// A change of the settings killed at any of its system calls leaves the
// settings file old or new and whole, and at most one temporary file, which
// the next run removes once it is old enough to be a leftover.
TEST(SettingsKillTest, LeavesTheOldOrTheNewFileAndOneLeftoverAtMost)
{
    CTempDir dir;
    const std::string strFile = dir / "registry.reg";
    const std::string strOld =
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\software\\Dolmi]\n";
    const CRegistry::Value value = CRegistry::MakeString("/home/me/points");
    auto leftovers = [&]
    {
        std::vector<std::string> names;
        for (const std::string& strName : dir.Names())
        {
            if (strName.starts_with("registry.reg.tmp-"))
                names.push_back(strName);
        }
        return names;
    };
    int nKills = 0;
    int nLeftovers = 0;
    for (const KillPoint ePoint : {KillPoint::BeforeCall, KillPoint::AfterCall})
    {
        for (int nOrdinal = 1; nOrdinal <= kMaxCalls; ++nOrdinal)
        {
            SCOPED_TRACE(testing::Message()
                         << "killed " << (ePoint == KillPoint::BeforeCall ? "before" : "after")
                         << " call " << nOrdinal);
            for (const std::string& strName : dir.Names())
                std::filesystem::remove(dir / strName);
            CTempDir::WriteBytes(strFile, Bytes(strOld.begin(), strOld.end()));
            const pid_t pid = ::fork();
            if (pid == 0)
            {
                ::alarm(TestTimeLimit::LeftSeconds());
                bool bDone = false;
                {
                    CScriptedOsCalls os;
                    os.KillAt(nOrdinal, ePoint);
                    bDone = CRegistry(strFile).SetValue("software\\Dolmi", "File1", value);
                }
                ::_exit(bDone ? 0 : 1);
            }
            int nStatus = 0;
            ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
            const std::optional<CRegistry::Value> stored =
                CRegistry(strFile).QueryValue("software\\Dolmi", "File1");
            if (WIFEXITED(nStatus))
            {
                EXPECT_EQ(WEXITSTATUS(nStatus), 0);
                EXPECT_EQ(stored, value);
                EXPECT_TRUE(leftovers().empty());
                break;
            }
            ASSERT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGKILL) << nStatus;
            ++nKills;
            // Old (no value) or new, and readable: a torn file would be set aside.
            EXPECT_TRUE(!stored || *stored == value);
            EXPECT_TRUE(std::filesystem::exists(strFile));
            const std::vector<std::string> left = leftovers();
            EXPECT_LE(left.size(), 1u);
            if (left.empty())
                continue;
            ++nLeftovers;
            // A minute on, the next run takes it for a leftover.
            const timespec times[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, (dir / left.front()).c_str(), times, 0), 0);
            EXPECT_TRUE(CRegistry(strFile).OpenKey("software\\Dolmi"));
            EXPECT_TRUE(leftovers().empty()) << "the leftover stayed";
        }
    }
    EXPECT_GT(nKills, 0);
    EXPECT_GT(nLeftovers, 0);
    std::cout << nKills << " kills of the settings write, " << nLeftovers
              << " left a temporary file\n";
}

} // namespace
