#include "tests/support/CScriptedOsCalls.h"
#include "tests/support/CTempDir.h"

#include "framework/file/AfxPath.h"
#include "framework/file/CFileException.h"
#include "framework/file/CMirrorFile.h"
#include "tests/support/ExceptionCause.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <regex>
#include <sys/stat.h>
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
// written, the lock, the copy given the target's owner, group and bits,
// written, flushed, closed and renamed, the folder
// flushed, the lock let go.
TEST_F(MirrorFileTest, SaveOverAnExistingFileMakesOnlyTheCallsItNeeds)
{
    CTempDir::WriteBytes(m_strPath, kOld);
    CScriptedOsCalls os;
    Save(m_strPath);
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), kNew);
    const std::pair<Call, int> counts[] = {
        {Call::Lstat, 1}, {Call::Stat, 0},   {Call::Access, 1}, {Call::Open, 3},
        {Call::Flock, 1}, {Call::Fchown, 1}, {Call::Fchmod, 1}, {Call::Write, 1},
        {Call::Fsync, 2}, {Call::Close, 3},  {Call::Rename, 1}, {Call::Fstat, 0},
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
        FailureCase{"Close", Call::Close, 1, EIO, CFileException::hardIO},
        FailureCase{"Rename", Call::Rename, 1, EACCES, CFileException::accessDenied},
        FailureCase{"RenameBusy", Call::Rename, 1, EBUSY, CFileException::removeCurrentDir}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.pszName; });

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
    os.FailOn(Call::Open, 2, EEXIST);
    Save(m_strPath);
    EXPECT_EQ(os.CallCount(Call::Open), 4); // lock, taken name, copy, folder
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), kNew);
    EXPECT_EQ(m_dir.Names(), Names{"points"});
}

TEST_F(MirrorFileTest, NoCopyPossibleWritesTheTargetDirectly)
{
    CTempDir::WriteBytes(m_strPath, kOld);
    CScriptedOsCalls os;
    os.FailOn(Call::Open, 2, EACCES); // the copy cannot be created in the folder
    CMirrorFile file;
    ASSERT_TRUE(file.Open(m_strPath, kSaveModes));
    EXPECT_TRUE(file.GetMirrorName().empty());
    EXPECT_TRUE(CTempDir::ReadBytes(m_strPath).empty()); // emptied, as a direct save does
    file.Write(kNew.data(), static_cast<UINT>(kNew.size()));
    const int nFsyncs = os.CallCount(Call::Fsync);
    file.Close();
    EXPECT_EQ(os.CallCount(Call::Fsync) - nFsyncs, 1);
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), kNew);
    EXPECT_EQ(m_dir.Names(), Names{"points"});
}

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
} // namespace
