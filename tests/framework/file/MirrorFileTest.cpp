#include "tests/support/CScriptedOsCalls.h"
#include "tests/support/CTempDir.h"

#include "framework/file/AfxPath.h"
#include "framework/file/CFileException.h"
#include "framework/file/CMirrorFile.h"
#include "tests/support/ExceptionCause.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{
using Bytes = std::vector<unsigned char>;
using Call = COsCalls::Call;
using Names = std::vector<std::string>;

constexpr UINT kLoadModes = CFile::modeRead | CFile::shareDenyWrite;
constexpr UINT kSaveModes = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;

const Bytes kOld = {'o', 'l', 'd'};
const Bytes kNew = {'n', 'e', 'w', '!', '!'};

class MirrorFileTest : public testing::Test
{
protected:
    // Saves kNew to strPath through a mirror file.
    static void Save(const std::string& strPath)
    {
        CMirrorFile file;
        CFileException error;
        ASSERT_TRUE(file.Open(strPath, kSaveModes, &error)) << error.m_cause;
        file.Write(kNew.data(), static_cast<UINT>(kNew.size()));
        file.Close();
    }

    CTempDir m_dir;
    std::string m_strPath = m_dir / "points";
};

TEST_F(MirrorFileTest, SaveOverAnExistingFileGoesThroughACopy)
{
    CTempDir::WriteBytes(m_strPath, kOld);
    CMirrorFile file;
    ASSERT_TRUE(file.Open(m_strPath, kSaveModes));
    const std::string strMirror = file.GetMirrorName();
    EXPECT_EQ(AfxGetFolder(strMirror), m_dir.Path());
    const std::string strMirrorTitle = strMirror.substr(strMirror.rfind('/') + 1);
    EXPECT_TRUE(std::regex_match(strMirrorTitle, std::regex("MFC[0-9A-F]+\\.TMP")))
        << strMirrorTitle;
    EXPECT_EQ(m_dir.Names(), (Names{strMirrorTitle, "points"}));
    EXPECT_EQ(file.GetFilePath(), m_strPath);

    file.Write(kNew.data(), static_cast<UINT>(kNew.size()));
    // Until the close, the target keeps its old bytes.
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), kOld);
    file.Close();
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), kNew);
    EXPECT_EQ(m_dir.Names(), Names{"points"});
}

// A save over an existing file of the process's own makes only the calls
// that its guarantees need: one look at the name, the check that it may be
// written, the lock, the target's attributes read (it has none), the copy
// marked and locked, given the target's owner, group and bits and checked
// (its attributes: the mark alone), written, unmarked, flushed, closed and
// renamed, the folder flushed, the lock let go.
TEST_F(MirrorFileTest, SaveOverAnExistingFileMakesOnlyTheCallsItNeeds)
{
    CTempDir::WriteBytes(m_strPath, kOld);
    CScriptedOsCalls os;
    Save(m_strPath);
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), kNew);
    const std::pair<Call, int> counts[] = {
        {Call::Lstat, 1},        {Call::Stat, 0},       {Call::Access, 1},    {Call::Open, 3},
        {Call::Flock, 2},        {Call::Fchown, 1},     {Call::Fchmod, 1},    {Call::Write, 1},
        {Call::Pwrite, 0},       {Call::Fsync, 2},      {Call::Close, 3},     {Call::Rename, 1},
        {Call::Fstat, 1},        {Call::Flistxattr, 5}, {Call::Fgetxattr, 4}, {Call::Fsetxattr, 1},
        {Call::Fremovexattr, 1}, {Call::Ftruncate, 0},
    };
    for (const auto& [eCall, nCount] : counts)
        EXPECT_EQ(os.CallCount(eCall), nCount) << static_cast<int>(eCall);
}

TEST_F(MirrorFileTest, NewFileIsWrittenDirectly)
{
    CMirrorFile file;
    ASSERT_TRUE(file.Open(m_strPath, kSaveModes));
    EXPECT_TRUE(file.GetMirrorName().empty());
    EXPECT_EQ(m_dir.Names(), Names{"points"});
    file.Write(kNew.data(), static_cast<UINT>(kNew.size()));
    CScriptedOsCalls os;
    file.Close();
    EXPECT_EQ(os.CallCount(Call::Fsync), 1); // flushed before the close
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), kNew);
}

TEST_F(MirrorFileTest, CopyIsFlushedBeforeTheRenameAndTheFolderAfter)
{
    CTempDir::WriteBytes(m_strPath, kOld);
    CMirrorFile file;
    ASSERT_TRUE(file.Open(m_strPath, kSaveModes));
    CScriptedOsCalls os;
    // A failing rename shows that the copy was flushed before it.
    os.FailOn(Call::Rename, 1, EIO);
    EXPECT_THROW(file.Close(), CFileException);
    EXPECT_EQ(os.CallCount(Call::Fsync), 1);

    ASSERT_TRUE(file.Open(m_strPath, kSaveModes));
    const int nFsyncs = os.CallCount(Call::Fsync);
    file.Close();
    EXPECT_EQ(os.CallCount(Call::Fsync) - nFsyncs, 2); // the copy, then its folder
}

TEST_F(MirrorFileTest, AbortDeletesTheCopyAndKeepsTheTarget)
{
    CTempDir::WriteBytes(m_strPath, kOld);
    {
        CMirrorFile file;
        ASSERT_TRUE(file.Open(m_strPath, kSaveModes));
        file.Write(kNew.data(), static_cast<UINT>(kNew.size()));
        file.Abort();
        EXPECT_EQ(m_dir.Names(), Names{"points"});
    }
    {
        // Destroyed without a close: the same.
        CMirrorFile file;
        ASSERT_TRUE(file.Open(m_strPath, kSaveModes));
        file.Write(kNew.data(), static_cast<UINT>(kNew.size()));
    }
    EXPECT_EQ(m_dir.Names(), Names{"points"});
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), kOld);
}

struct FailureCase
{
    const char* pszName;
    Call eCall;
    int nNth; // counted from the start of the save's open
    int nErrno;
    int nCause;
};

class MirrorFileFailureTest : public testing::TestWithParam<FailureCase>
{
protected:
    CTempDir m_dir;
    std::string m_strPath = m_dir / "points";
};

// Any failing step of a save over an existing file leaves the target with
// its old bytes and no copy behind.
TEST_P(MirrorFileFailureTest, LeavesTheTargetAndNoCopy)
{
    const FailureCase& c = GetParam();
    CTempDir::WriteBytes(m_strPath, kOld);
    CScriptedOsCalls os;
    os.FailOn(c.eCall, c.nNth, c.nErrno);
    CMirrorFile file;
    CFileException error;
    bool bRaised = false;
    if (!file.Open(m_strPath, kSaveModes, &error))
        bRaised = true;
    else
    {
        try
        {
            const Bytes big(10000, 'x');
            file.Write(big.data(), static_cast<UINT>(big.size()));
            file.Flush();
            file.Close();
        }
        catch (const CFileException& e)
        {
            error = e;
            bRaised = true;
            file.Abort();
        }
    }
    ASSERT_TRUE(bRaised);
    EXPECT_EQ(error.m_cause, c.nCause);
    EXPECT_EQ(error.m_lOsError, c.nErrno);
    EXPECT_EQ(error.m_strFileName, m_strPath);
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), kOld);
    EXPECT_EQ(m_dir.Names(), Names{"points"});
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, MirrorFileFailureTest,
    testing::Values(
        // Opens: 1 the target for its lock, 2 the copy, 3 the folder.
        FailureCase{"LockOpen", Call::Open, 1, EMFILE, CFileException::tooManyOpenFiles},
        FailureCase{"Lock", Call::Flock, 1, EWOULDBLOCK, CFileException::sharingViolation},
        FailureCase{"WriteDiskFull", Call::Write, 1, ENOSPC, CFileException::diskFull},
        FailureCase{"WriteQuota", Call::Write, 1, EDQUOT, CFileException::diskFull},
        FailureCase{"WriteIo", Call::Write, 1, EIO, CFileException::hardIO},
        FailureCase{"Flush", Call::Fsync, 1, EIO, CFileException::hardIO},
        FailureCase{"FsyncAtClose", Call::Fsync, 2, ENOSPC, CFileException::diskFull},
        FailureCase{"Rename", Call::Rename, 1, EACCES, CFileException::accessDenied},
        FailureCase{"RenameIo", Call::Rename, 1, EIO, CFileException::hardIO}),
    [](const testing::TestParamInfo<FailureCase>& caseInfo) { return caseInfo.param.pszName; });

// The copy is closed after the rename, its bytes flushed before it: a
// failing close then leaves the new file, unmarked, and no copy.
TEST_F(MirrorFileTest, LateCloseOfTheFlushedCopyKeepsTheSave)
{
    CTempDir::WriteBytes(m_strPath, kOld);
    CScriptedOsCalls os;
    os.FailOn(Call::Close, 1, EIO);
    Save(m_strPath);
    const auto itRename = std::find_if(os.Log().begin(), os.Log().end(),
                                       [](const auto& r) { return r.eCall == Call::Rename; });
    const auto itClose = std::find_if(os.Log().begin(), os.Log().end(),
                                      [](const auto& r) { return r.eCall == Call::Close; });
    EXPECT_LT(itRename, itClose);
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), kNew);
    EXPECT_EQ(m_dir.Names(), Names{"points"});
    char cMark = 0;
    EXPECT_LT(::getxattr(m_strPath.c_str(), CMirrorFile::MirrorMark().c_str(), &cMark, 1), 0);
}

TEST_F(MirrorFileTest, ShortWriteOfTheCopyFailsTheSave)
{
    CTempDir::WriteBytes(m_strPath, kOld);
    CScriptedOsCalls os;
    os.ShortWriteOn(1);
    CMirrorFile file;
    ASSERT_TRUE(file.Open(m_strPath, kSaveModes));
    EXPECT_EQ(
        CauseOf<CFileException>([&] { file.Write(kNew.data(), static_cast<UINT>(kNew.size())); }),
        CFileException::diskFull);
    file.Abort();
    EXPECT_EQ(os.CallCount(Call::Rename), 0);
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), kOld);
    EXPECT_EQ(m_dir.Names(), Names{"points"});
}

TEST_F(MirrorFileTest, TakenCopyNameIsSkipped)
{
    CTempDir::WriteBytes(m_strPath, kOld);
    CScriptedOsCalls os;
    os.FailOn(Call::LinkOpenFile, 1, EEXIST);
    Save(m_strPath);
    EXPECT_EQ(os.CallCount(Call::Open), 3);         // lock, copy, folder
    EXPECT_EQ(os.CallCount(Call::LinkOpenFile), 2); // the taken name, the next
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), kNew);
    EXPECT_EQ(m_dir.Names(), Names{"points"});
}

// Why a save cannot go through a copy, and how the test brings that about.
struct InPlaceCase
{
    const char* pszName;
    Call eCall; // the call that fails, or Pwrite for none
    int nNth;
    int nErrno;
    bool bSecondLink; // the target has another name
    bool bAttribute;  // the target has a user attribute
};

class MirrorFileInPlaceTest : public testing::TestWithParam<InPlaceCase>
{
protected:
    CTempDir m_dir;
    std::string m_strPath = m_dir / "points";
};

// The file is written over its own bytes: it is never emptied, keeps its
// inode and every name, and no copy is left.
TEST_P(MirrorFileInPlaceTest, WritesTheTargetWithoutEmptyingIt)
{
    const InPlaceCase& c = GetParam();
    for (const Bytes& old : {kOld, Bytes(40, 'o')})
    {
        SCOPED_TRACE(old.size());
        CTempDir::WriteBytes(m_strPath, old);
        if (c.bSecondLink)
        {
            ASSERT_EQ(::link(m_strPath.c_str(), (m_dir / "other").c_str()), 0);
        }
        if (c.bAttribute)
        {
            ASSERT_EQ(::setxattr(m_strPath.c_str(), "user.note", "x", 1, 0), 0);
        }
        struct stat before
        {
        };
        ASSERT_EQ(::stat(m_strPath.c_str(), &before), 0);
        {
            CScriptedOsCalls os;
            if (c.eCall != Call::Pwrite)
                os.FailOn(c.eCall, c.nNth, c.nErrno);
            CMirrorFile file;
            ASSERT_TRUE(file.Open(m_strPath, kSaveModes));
            // A refused rename is known only at the close.
            EXPECT_EQ(file.WritesInPlace(), c.eCall != Call::Rename);
            file.Write(kNew.data(), static_cast<UINT>(kNew.size()));
            EXPECT_EQ(CTempDir::ReadBytes(m_strPath), old); // untouched until the close
            file.Close();
            // Cut to the new length once, after the new bytes are in.
            EXPECT_EQ(os.CallCount(Call::Ftruncate), 1);
        }
        struct stat after
        {
        };
        ASSERT_EQ(::stat(m_strPath.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        EXPECT_EQ(CTempDir::ReadBytes(m_strPath), kNew);
        if (c.bSecondLink)
        {
            EXPECT_EQ(CTempDir::ReadBytes(m_dir / "other"), kNew);
            EXPECT_EQ(m_dir.Names(), (Names{"other", "points"}));
            ::unlink((m_dir / "other").c_str());
        }
        else
            EXPECT_EQ(m_dir.Names(), Names{"points"});
        if (c.bAttribute)
        {
            char szValue[8] = {};
            EXPECT_EQ(::getxattr(m_strPath.c_str(), "user.note", szValue, sizeof szValue), 1);
            EXPECT_STREQ(szValue, "x");
        }
        ::unlink(m_strPath.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachReason, MirrorFileInPlaceTest,
    testing::Values(InPlaceCase{"TwoLinks", Call::Pwrite, 0, 0, true, false},
                    // Opens: 1 the target for its lock, 2 the copy.
                    InPlaceCase{"NoCopyInTheFolder", Call::Open, 2, EACCES, false, false},
                    InPlaceCase{"FolderFull", Call::Open, 2, ENOSPC, false, false},
                    // Sets: 1 the copy's mark, 2 the target's attribute.
                    InPlaceCase{"AttributeRefused", Call::Fsetxattr, 2, EPERM, false, true},
                    InPlaceCase{"AttributesUnreadable", Call::Flistxattr, 1, EACCES, false, true},
                    InPlaceCase{"StickyFolderRefusesTheRename", Call::Rename, 1, EPERM, false,
                                false},
                    InPlaceCase{"TargetIsAMountPoint", Call::Rename, 1, EBUSY, false, false}),
    [](const testing::TestParamInfo<InPlaceCase>& caseInfo) { return caseInfo.param.pszName; });

// A failing step of the in-place write: the file holds its old bytes, or
// the new ones followed by old ones that a load does not read; never less.
struct InPlaceFailure
{
    const char* pszName;
    Call eCall;
    int nErrno; // 0: the write falls one byte short
    int nCause;
    bool bOldKept;
};

class MirrorFileInPlaceFailureTest : public testing::TestWithParam<InPlaceFailure>
{
protected:
    CTempDir m_dir;
    std::string m_strPath = m_dir / "points";
};

TEST_P(MirrorFileInPlaceFailureTest, NeverLosesTheOldBytesHalfWay)
{
    const InPlaceFailure& c = GetParam();
    CTempDir::WriteBytes(m_strPath, kOld);
    ASSERT_EQ(::link(m_strPath.c_str(), (m_dir / "other").c_str()), 0);
    CScriptedOsCalls os;
    if (c.nErrno != 0)
        os.FailOn(c.eCall, 1, c.nErrno);
    else
        os.ShortPwriteOn(1); // a disk that fills in the middle of the write
    CMirrorFile file;
    ASSERT_TRUE(file.Open(m_strPath, kSaveModes));
    ASSERT_TRUE(file.WritesInPlace());
    file.Write(kNew.data(), static_cast<UINT>(kNew.size()));
    try
    {
        file.Close();
        FAIL() << "nothing was raised";
    }
    catch (const CFileException& e)
    {
        EXPECT_EQ(e.m_cause, c.nCause);
        EXPECT_EQ(e.m_strFileName, m_strPath);
    }
    const Bytes bytes = CTempDir::ReadBytes(m_strPath);
    if (c.bOldKept)
    {
        EXPECT_EQ(bytes, kOld);
    }
    else
    {
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(
                                                           std::min(bytes.size(), kNew.size()))),
                  kNew);
    }
    EXPECT_EQ(m_dir.Names(), (Names{"other", "points"}));
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, MirrorFileInPlaceFailureTest,
    testing::Values(
        // The new content is longer: its tail is written first, and a full
        // disk there leaves the old bytes alone.
        InPlaceFailure{"TailDiskFull", Call::Pwrite, ENOSPC, CFileException::diskFull, true},
        InPlaceFailure{"TailShort", Call::Pwrite, 0, CFileException::diskFull, true},
        InPlaceFailure{"Truncate", Call::Ftruncate, EIO, CFileException::hardIO, false},
        InPlaceFailure{"Flush", Call::Fsync, EIO, CFileException::hardIO, false}),
    [](const testing::TestParamInfo<InPlaceFailure>& caseInfo) { return caseInfo.param.pszName; });

TEST_F(MirrorFileTest, SymbolicLinkLeadsToTheFileThatIsReplaced)
{
    ASSERT_EQ(::mkdir((m_dir / "real").c_str(), 0700), 0);
    const std::string strTarget = m_dir / "real/points";
    CTempDir::WriteBytes(strTarget, kOld);
    const std::string strLink = m_dir / "link";
    ASSERT_EQ(::symlink("real/points", strLink.c_str()), 0);

    CMirrorFile file;
    ASSERT_TRUE(file.Open(strLink, kSaveModes));
    // The copy is made beside the file, not beside the link.
    EXPECT_EQ(AfxGetFolder(file.GetMirrorName()), m_dir / "real");
    file.Write(kNew.data(), static_cast<UINT>(kNew.size()));
    file.Close();

    struct stat st
    {
    };
    ASSERT_EQ(::lstat(strLink.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(CTempDir::ReadBytes(strTarget), kNew);
    EXPECT_EQ(m_dir.Names(), (Names{"link", "real"}));
}

TEST_F(MirrorFileTest, CopyTakesThePermissionBitsAndOwner)
{
    for (mode_t nMode : {0600u, 0640u, 0664u, 0755u, 0200u})
    {
        SCOPED_TRACE(nMode);
        CTempDir::WriteBytes(m_strPath, kOld);
        ASSERT_EQ(::chmod(m_strPath.c_str(), nMode), 0);
        if (::getuid() == 0)
        {
            // Root can show that the owner and group are carried over.
            ASSERT_EQ(::chown(m_strPath.c_str(), 65534, 65534), 0);
        }
        struct stat before
        {
        };
        ASSERT_EQ(::stat(m_strPath.c_str(), &before), 0);
        Save(m_strPath);
        struct stat after
        {
        };
        ASSERT_EQ(::stat(m_strPath.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, nMode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_NE(after.st_ino, before.st_ino); // really replaced
        ::unlink(m_strPath.c_str());
    }
}

TEST_F(MirrorFileTest, ReadOnlyTargetIsRefusedAndKept)
{
    CTempDir::WriteBytes(m_strPath, kOld);
    ASSERT_EQ(::chmod(m_strPath.c_str(), 0444), 0);
    CMirrorFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(m_strPath, kSaveModes, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_EQ(error.m_strFileName, m_strPath);
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), kOld);
    EXPECT_EQ(m_dir.Names(), Names{"points"});
}

TEST_F(MirrorFileTest, SaveOverAFileBeingLoadedIsASharingViolation)
{
    CTempDir::WriteBytes(m_strPath, kOld);
    CMirrorFile loading;
    ASSERT_TRUE(loading.Open(m_strPath, kLoadModes));
    EXPECT_TRUE(loading.GetMirrorName().empty());

    CMirrorFile saving;
    CFileException error;
    EXPECT_FALSE(saving.Open(m_strPath, kSaveModes, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(m_dir.Names(), Names{"points"});

    // And the other way round: a load while a save holds the file.
    loading.Close();
    ASSERT_TRUE(saving.Open(m_strPath, kSaveModes));
    EXPECT_FALSE(loading.Open(m_strPath, kLoadModes, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    saving.Abort();
    EXPECT_TRUE(loading.Open(m_strPath, kLoadModes));
}
// Leftover copies in the folder of a save: only those that are provably a
// killed save's of this user are removed.
TEST_F(MirrorFileTest, SaveRemovesOnlyItsOwnStaleCopies)
{
    namespace fs = std::filesystem;
    const timespec old[2] = {{::time(nullptr) - 2 * CMirrorFile::kStaleSeconds, 0},
                             {::time(nullptr) - 2 * CMirrorFile::kStaleSeconds, 0}};
    struct Leftover
    {
        const char* pszName;
        bool bMarked;
        bool bOld;
        bool bOtherOwner; // needs root to make
        bool bLocked;     // a running save holds it
        bool bRemoved;
    };
    const Leftover leftovers[] = {
        {"MFC0A01.TMP", true, true, false, false, true},
        {"MFC0A02.TMP", true, false, false, false, false},
        {"MFC0A03.TMP", false, true, false, false, false},
        {"MFC0A04.TMP", true, true, false, true, false},
        {"MFC0A05.TMP", true, true, true, false, false},
        {"MFC0A0.TMP", true, true, false, false, false},
        {"MFC0a06.TMP", true, true, false, false, false},
        {"MFC00A07.TMP", true, true, false, false, false},
        {"notes.TMP", true, true, false, false, false},
    };
    std::vector<int> locks;
    Names kept = {"points"};
    for (const Leftover& l : leftovers)
    {
        if (l.bOtherOwner && ::geteuid() != 0)
            continue;
        const std::string strPath = m_dir / l.pszName;
        CTempDir::WriteBytes(strPath, kOld);
        if (l.bMarked)
        {
            ASSERT_EQ(::setxattr(strPath.c_str(), CMirrorFile::MirrorMark().c_str(), "1", 1, 0), 0);
        }
        if (l.bOtherOwner)
        {
            ASSERT_EQ(::chown(strPath.c_str(), 65534, 65534), 0);
        }
        if (l.bOld)
        {
            ASSERT_EQ(::utimensat(AT_FDCWD, strPath.c_str(), old, 0), 0);
        }
        if (l.bLocked)
        {
            locks.push_back(::open(strPath.c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(::flock(locks.back(), LOCK_EX | LOCK_NB), 0);
        }
        if (!l.bRemoved)
            kept.push_back(l.pszName);
    }
    // A link of a copy's name, and a folder of one, are never followed.
    fs::create_symlink(m_dir / "MFC0A01.TMP", m_dir / "MFC0A08.TMP");
    fs::create_directory(m_dir / "MFC0A09.TMP");
    kept.push_back("MFC0A08.TMP");
    kept.push_back("MFC0A09.TMP");
    std::sort(kept.begin(), kept.end());

    CTempDir::WriteBytes(m_strPath, kOld);
    CMirrorFile file;
    ASSERT_TRUE(file.Open(m_strPath, kSaveModes));
    // The save's own copy carries the mark while it is written.
    char cMark = 0;
    EXPECT_EQ(
        ::getxattr(file.GetMirrorName().c_str(), CMirrorFile::MirrorMark().c_str(), &cMark, 1), 1);
    file.Write(kNew.data(), static_cast<UINT>(kNew.size()));
    file.Close();
    for (const int fd : locks)
        ::close(fd);

    EXPECT_EQ(m_dir.Names(), kept);
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), kNew);
    // The saved file does not keep the mark.
    EXPECT_LT(::getxattr(m_strPath.c_str(), CMirrorFile::MirrorMark().c_str(), &cMark, 1), 0);
}

// A file that is moved onto a leftover copy's name just after the copy was
// examined, before it is removed, is not removed: it is found at that name
// afterwards.
TEST_F(MirrorFileTest, SaveKeepsAFileMovedOntoALeftoverAsItIsRemoved)
{
    const std::string strLeftover = m_dir / "MFC0A01.TMP";
    const std::string strNotes = m_dir / "notes";
    CTempDir::WriteBytes(strLeftover, kOld);
    ASSERT_EQ(::setxattr(strLeftover.c_str(), CMirrorFile::MirrorMark().c_str(), "1", 1, 0), 0);
    const timespec old[2] = {{::time(nullptr) - 2 * CMirrorFile::kStaleSeconds, 0},
                             {::time(nullptr) - 2 * CMirrorFile::kStaleSeconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, strLeftover.c_str(), old, 0), 0);
    const Bytes notes = {'n', 'o', 't', 'e', 's'};
    CTempDir::WriteBytes(strNotes, notes);
    CTempDir::WriteBytes(m_strPath, kOld);
    bool bMoved = false;
    {
        CScriptedOsCalls os;
        os.m_fnBeforeCall = [&](Call eCall, const std::string& strPath)
        {
            if (!bMoved && (eCall == Call::Rename || eCall == Call::Unlink) &&
                strPath.starts_with(strLeftover))
            {
                bMoved = true;
                std::filesystem::rename(strNotes, strLeftover);
            }
        };
        Save(m_strPath);
    }
    ASSERT_TRUE(bMoved) << "the leftover was not removed";
    EXPECT_EQ(CTempDir::ReadBytes(strLeftover), notes);
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), kNew);
    EXPECT_EQ(m_dir.Names(), (Names{"MFC0A01.TMP", "points"}));
}

// A document whose own name has the copies' form is written in place: it
// never carries the mark, so no later save can take it for a leftover.
TEST_F(MirrorFileTest, TargetNamedLikeACopyIsWrittenInPlace)
{
    const std::string strTarget = m_dir / "MFC0A0B.TMP";
    CTempDir::WriteBytes(strTarget, kOld);
    struct stat before
    {
    };
    ASSERT_EQ(::stat(strTarget.c_str(), &before), 0);
    CMirrorFile file;
    ASSERT_TRUE(file.Open(strTarget, kSaveModes));
    EXPECT_TRUE(file.WritesInPlace());
    file.Write(kNew.data(), static_cast<UINT>(kNew.size()));
    file.Close();
    struct stat after
    {
    };
    ASSERT_EQ(::stat(strTarget.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(CTempDir::ReadBytes(strTarget), kNew);
    EXPECT_EQ(m_dir.Names(), Names{"MFC0A0B.TMP"});
}

// A save killed between its rename and the removal of the mark leaves the
// file marked; the mark is no part of the file, and the next save drops it.
TEST_F(MirrorFileTest, MarkLeftOnTheFileGoesAtTheNextSave)
{
    CTempDir::WriteBytes(m_strPath, kOld);
    ASSERT_EQ(::setxattr(m_strPath.c_str(), CMirrorFile::MirrorMark().c_str(), "1", 1, 0), 0);
    CMirrorFile file;
    ASSERT_TRUE(file.Open(m_strPath, kSaveModes));
    EXPECT_FALSE(file.WritesInPlace());
    file.Write(kNew.data(), static_cast<UINT>(kNew.size()));
    file.Close();
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), kNew);
    char cMark = 0;
    EXPECT_LT(::getxattr(m_strPath.c_str(), CMirrorFile::MirrorMark().c_str(), &cMark, 1), 0);
    EXPECT_EQ(m_dir.Names(), Names{"points"});
}
} // namespace
