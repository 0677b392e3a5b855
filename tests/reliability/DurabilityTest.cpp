// The bytes of a save reach the disk before the name points at them, a save
// through a link replaces the file it leads to, and a file that the user may
// not write stays as it is also when the check does not run as root.
#include "framework/core/AfxRes.h"
#include "framework/file/CFileException.h"
#include "framework/resource/AfxResource.h"
#include "tests/reliability/PointFiles.h"
#include "tests/support/CFakeUserInterface.h"
#include "tests/support/CScriptedOsCalls.h"
#include "tests/support/RunAsNobody.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using Call = COsCalls::Call;
using Record = CScriptedOsCalls::Record;
using Log = std::vector<Record>;

const std::vector<CPoint> kOldPoints = {{1, 2}};
const std::vector<CPoint> kNewPoints = {{10, 20}, {300, 258}};

// The place of the first record after nFrom that fits, or -1.
int Find(const Log& log, const std::function<bool(const Record&)>& fnFits, int nFrom = 0)
{
    for (int i = std::max(nFrom, 0); i < static_cast<int>(log.size()); ++i)
    {
        if (fnFits(log[static_cast<std::size_t>(i)]))
            return i;
    }
    return -1;
}

int FindLast(const Log& log, const std::function<bool(const Record&)>& fnFits)
{
    for (int i = static_cast<int>(log.size()) - 1; i >= 0; --i)
    {
        if (fnFits(log[static_cast<std::size_t>(i)]))
            return i;
    }
    return -1;
}

std::function<bool(const Record&)> Is(Call eCall, const std::string& strPath)
{
    return [=](const Record& r) { return r.eCall == eCall && r.strPath == strPath; };
}

std::string Describe(const Log& log)
{
    std::string strText;
    for (const Record& r : log)
        strText += std::string(AfxCallName(r.eCall)) + " " + r.strPath + "\n";
    return strText;
}

class DurabilityTest : public ::testing::Test
{
protected:
    // Saves kNewPoints under strPath (as Save does with a stored name) and
    // returns the calls made.
    Log Save(const std::string& strPath)
    {
        std::unique_ptr<CDolmiDoc> pDoc = AfxNewPointDoc(kNewPoints);
        CScriptedOsCalls os;
        EXPECT_TRUE(pDoc->DoSave(strPath));
        EXPECT_TRUE(m_ui.m_boxes.empty());
        return os.Log();
    }

    CFakeUserInterface m_ui;
    CTempDir m_dir;
    std::string m_strPath = m_dir / "points";
};

// Over an existing file, also an empty one: the copy is written and
// flushed, and only then renamed over the target; it loses its mark and is
// closed after the rename (so that a kill before it leaves a marked copy),
// and the folder is flushed after the rename. The target itself is never
// written.
TEST_F(DurabilityTest, CopyReachesTheDiskBeforeTheRenameAndTheFolderAfter)
{
    for (const Bytes& before : {AfxPointFileBytes(kOldPoints), Bytes{}})
    {
        SCOPED_TRACE(before.size());
        CTempDir::WriteBytes(m_strPath, before);
        const Log log = Save(m_strPath);
        SCOPED_TRACE(Describe(log));

        const int nRename = Find(log, [](const Record& r) { return r.eCall == Call::Rename; });
        ASSERT_GE(nRename, 0);
        const std::string strRename = log[static_cast<std::size_t>(nRename)].strPath;
        const std::string strCopy = strRename.substr(0, strRename.find(" -> "));
        EXPECT_EQ(strRename, strCopy + " -> " + m_strPath);
        EXPECT_TRUE(AfxIsMirrorName(strCopy.substr(strCopy.rfind('/') + 1))) << strCopy;

        const int nLastWrite = FindLast(log, Is(Call::Write, strCopy));
        const int nSync = FindLast(log, Is(Call::Fsync, strCopy));
        const int nClose = FindLast(log, Is(Call::Close, strCopy));
        const int nUnmark = FindLast(log, Is(Call::Fremovexattr, strCopy));
        ASSERT_GE(nLastWrite, 0);
        EXPECT_LT(nLastWrite, nSync);
        EXPECT_LT(nSync, nRename);
        EXPECT_LT(nRename, nUnmark);
        EXPECT_LT(nUnmark, nClose);
        EXPECT_GT(Find(log, Is(Call::Fsync, m_dir.Path()), nRename), nRename)
            << "the folder is not flushed after the rename";
        EXPECT_EQ(Find(log, Is(Call::Write, m_strPath)), -1);
        EXPECT_EQ(Find(log, Is(Call::Ftruncate, m_strPath)), -1);

        EXPECT_EQ(CTempDir::ReadBytes(m_strPath), AfxPointFileBytes(kNewPoints));
        EXPECT_TRUE(AfxMirrorFiles(m_dir).empty());
    }
}

// A new file is written directly: flushed before it is closed, no copy, no
// rename.
TEST_F(DurabilityTest, DirectWriteIsFlushedBeforeItIsClosed)
{
    const Log log = Save(m_strPath);
    SCOPED_TRACE(Describe(log));
    const int nLastWrite = FindLast(log, Is(Call::Write, m_strPath));
    const int nSync = FindLast(log, Is(Call::Fsync, m_strPath));
    const int nClose = FindLast(log, Is(Call::Close, m_strPath));
    ASSERT_GE(nLastWrite, 0);
    EXPECT_LT(nLastWrite, nSync);
    EXPECT_LT(nSync, nClose);
    EXPECT_EQ(Find(log, [](const Record& r) { return r.eCall == Call::Rename; }), -1);
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), AfxPointFileBytes(kNewPoints));
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"points"});
}

// A save never replaces a link by a file: whatever the chain of links, the
// file at its end gets the new bytes, and a dangling link gets its file.
TEST_F(DurabilityTest, SaveThroughALinkReplacesTheFileItLeadsTo)
{
    namespace fs = std::filesystem;
    fs::create_directory(m_dir / "real");
    const std::string strFile = m_dir / "real/points";
    const struct
    {
        const char* pszName;
        std::vector<std::pair<std::string, std::string>> links; // link, what it holds
        bool bFileExists;
    } cases[] = {
        {"one relative link", {{"link", "real/points"}}, true},
        {"absolute link", {{"link", strFile}}, true},
        {"chain of links",
         {{"link", "link2"}, {"link2", "real/link3"}, {"real/link3", "points"}},
         true},
        {"dangling link", {{"link", "real/points"}}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        if (c.bFileExists)
            CTempDir::WriteBytes(strFile, AfxPointFileBytes(kOldPoints));
        for (const auto& [strLink, strTo] : c.links)
            fs::create_symlink(strTo, m_dir / strLink);

        Save(m_dir / "link");

        for (const auto& [strLink, strTo] : c.links)
        {
            ASSERT_TRUE(fs::is_symlink(m_dir / strLink)) << strLink << " was replaced";
            EXPECT_EQ(fs::read_symlink(m_dir / strLink).string(), strTo);
        }
        EXPECT_EQ(CTempDir::ReadBytes(strFile), AfxPointFileBytes(kNewPoints));
        EXPECT_TRUE(AfxMirrorFiles(m_dir).empty());
        for (const auto& entry : fs::directory_iterator(m_dir / "real"))
            EXPECT_FALSE(AfxIsMirrorName(entry.path().filename().string()));
        for (const auto& [strLink, strTo] : c.links)
            fs::remove(m_dir / strLink);
        fs::remove(strFile);
    }
}

// A Save As through a dangling link that fails removes the file it made at
// the link's end, and only that: the link stays, pointing where it did.
TEST_F(DurabilityTest, FailedSaveAsThroughADanglingLinkRemovesOnlyWhatItMade)
{
    namespace fs = std::filesystem;
    fs::create_directory(m_dir / "real");
    const std::string strLink = m_dir / "link";
    // A relative link and an absolute one.
    for (const std::string& strTo : {std::string("real/points"), m_dir / "real/points"})
    {
        SCOPED_TRACE(strTo);
        fs::create_symlink(strTo, strLink);
        std::unique_ptr<CDolmiDoc> pDoc = AfxNewPointDoc(kNewPoints);
        m_ui.m_answers.push_back(strLink);
        {
            CScriptedOsCalls os;
            os.FailOn(Call::Write, 1, ENOSPC);
            EXPECT_FALSE(pDoc->DoSave(std::nullopt));
        }
        ASSERT_EQ(m_ui.m_boxes.size(), 1u);
        EXPECT_EQ(m_ui.m_boxes.front().strText, AfxFileMessage(CFileException::diskFull, strLink));
        m_ui.m_boxes.clear();
        ASSERT_TRUE(fs::is_symlink(strLink)) << "the link was removed";
        EXPECT_EQ(fs::read_symlink(strLink).string(), strTo);
        EXPECT_TRUE(fs::is_empty(m_dir / "real")) << "the file that the save made stayed";
        fs::remove(strLink);
    }
}

// A Save As onto an existing file that is written in place and fails keeps
// the file: it was never emptied, so there is nothing partly written to
// remove, and both of its names keep the old bytes.
TEST_F(DurabilityTest, FailedSaveAsInPlaceKeepsTheFile)
{
    const Bytes old = AfxPointFileBytes(kOldPoints);
    CTempDir::WriteBytes(m_strPath, old);
    const std::string strTwin = m_dir / "twin";
    ASSERT_EQ(::link(m_strPath.c_str(), strTwin.c_str()), 0);
    std::unique_ptr<CDolmiDoc> pDoc = AfxNewPointDoc(kNewPoints);
    m_ui.m_answers.push_back(m_strPath);
    {
        CScriptedOsCalls os;
        os.FailOn(Call::Pwrite, 1, ENOSPC);
        EXPECT_FALSE(pDoc->DoSave(std::nullopt));
    }
    ASSERT_EQ(m_ui.m_boxes.size(), 1u);
    EXPECT_EQ(m_ui.m_boxes.front().strText, AfxFileMessage(CFileException::diskFull, m_strPath));
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), old);
    EXPECT_EQ(CTempDir::ReadBytes(strTwin), old);
    EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"points", "twin"}));
}

// When the system cannot tell whether the target exists (a status query
// fails with anything but "no such file"), the save must not take it for a
// new file and write over it directly: a failure of that write would lose
// the old bytes.
TEST_F(DurabilityTest, FailedQueryOfTheTargetNeverLeadsToWritingOverIt)
{
    for (const int nErrno : {EIO, ENOMEM, EOVERFLOW, EACCES})
    {
        SCOPED_TRACE(nErrno);
        const Bytes old = AfxPointFileBytes(kOldPoints);
        CTempDir::WriteBytes(m_strPath, old);
        std::unique_ptr<CDolmiDoc> pDoc = AfxNewPointDoc(kNewPoints);
        m_ui.m_boxes.clear();
        {
            CScriptedOsCalls os;
            for (int n = 1; n <= 10; ++n)
            {
                // The save asks for the name's own status first, and for the
                // status of the file behind a link.
                os.FailOn(Call::Lstat, n, nErrno);
                os.FailOn(Call::Stat, n, nErrno);
            }
            os.FailOn(Call::Write, 1, ENOSPC);
            EXPECT_FALSE(pDoc->DoSave(m_strPath));
        }
        EXPECT_EQ(m_ui.m_boxes.size(), 1u);
        EXPECT_EQ(CTempDir::ReadBytes(m_strPath), old) << "the old file was lost";
        EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"points"});
    }
}

// A file that only its owner may write, owned by another user, with its
// write bits set: Save goes to Save As (read-only), and a save under its name
// is refused with its bytes kept. Checked as nobody, since root may write any
// file.
TEST_F(DurabilityTest, FileThatTheUserMayNotWriteIsKeptEvenWithItsWriteBitsSet)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become nobody";
    ASSERT_EQ(::chmod(m_dir.Path().c_str(), 0777), 0);
    const Bytes old = AfxPointFileBytes(kOldPoints);
    CTempDir::WriteBytes(m_strPath, old);
    ASSERT_EQ(::chmod(m_strPath.c_str(), 0644), 0); // root's, writable by root only

    const std::string strAnswer = RunAsNobody(
        [&]() -> std::string
        {
            std::unique_ptr<CDolmiDoc> pDoc = AfxNewPointDoc(kNewPoints);
            pDoc->SetPathName(m_strPath, false);
            // Save: the file is read-only to this user, so the dialog comes
            // up proposing it; cancelled, nothing happens.
            if (pDoc->DoFileSave())
                return "Save went ahead";
            if (m_ui.m_requests.size() != 1 || m_ui.m_requests[0].strFileName != m_strPath)
                return "Save did not propose the file in Save As";
            if (!m_ui.m_boxes.empty())
                return "Save showed a message";
            // Saved under its name all the same: access denied.
            if (pDoc->DoSave(m_strPath))
                return "the save succeeded";
            const std::string strDenied = AfxFileMessage(CFileException::accessDenied, m_strPath);
            if (m_ui.m_boxes.size() != 1 || m_ui.m_boxes[0].strText != strDenied)
                return "wrong message: " +
                       (m_ui.m_boxes.empty() ? std::string("none") : m_ui.m_boxes[0].strText);
            if (CTempDir::ReadBytes(m_strPath) != old)
                return "the file was changed";
            if (!AfxMirrorFiles(m_dir).empty())
                return "a copy was left";
            return {};
        });
    EXPECT_EQ(strAnswer, "");
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), old);
}

// A file that the user may write in a folder that the user may not: no copy
// can be made beside it, so it is written in place, and completely.
TEST_F(DurabilityTest, FileInAFolderThatTheUserMayNotWriteIsSavedDirectly)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become nobody";
    ASSERT_EQ(::chmod(m_dir.Path().c_str(), 0755), 0); // root's
    CTempDir::WriteBytes(m_strPath, AfxPointFileBytes(kOldPoints));
    ASSERT_EQ(::chown(m_strPath.c_str(), 65534, 65534), 0);

    const std::string strAnswer = RunAsNobody(
        [&]() -> std::string
        {
            std::unique_ptr<CDolmiDoc> pDoc = AfxNewPointDoc(kNewPoints);
            if (!pDoc->DoSave(m_strPath))
                return "the save failed: " +
                       (m_ui.m_boxes.empty() ? std::string() : m_ui.m_boxes[0].strText);
            return {};
        });
    EXPECT_EQ(strAnswer, "");
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), AfxPointFileBytes(kNewPoints));
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"points"});
}
} // namespace
