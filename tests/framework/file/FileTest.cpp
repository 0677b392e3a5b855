/*
 * Exercises CFile on real files in a temporary directory: transfer of bytes, opening and its
 * refusals, sharing through locks, status queries and failing system calls. CTempDir writes and
 * reads the files without going through CFile, so setup and results do not depend on the class
 * under test. CScriptedOsCalls counts calls or makes one go wrong; it is created before the open
 * when the open is what is tested, and after it when a later call is. Failures are judged by their
 * cause, often also by errno and path, and a failed Open must leave no handle behind.
 */
#include "tests/support/CScriptedOsCalls.h"
#include "tests/support/CTempDir.h"

#include "framework/file/CFile.h"
#include "framework/file/CFileException.h"
#include "framework/file/CFileStatus.h"
#include "framework/file/CMirrorFile.h"
#include "tests/support/ExceptionCause.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
using Bytes = std::vector<unsigned char>;
using Call = COsCalls::Call;

// The two ways of opening used throughout: a load shares the file with other loads but not with a
// save, and a save empties the file and shares it with neither.
constexpr UINT kLoadModes = CFile::modeRead | CFile::shareDenyWrite;
constexpr UINT kSaveModes = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;

class FileTest : public testing::Test
{
protected:
    CTempDir m_dir;
    // Built from m_dir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::string m_strPath = m_dir / "points";
};

TEST_F(FileTest, WritesThenReadsBackTheBytes)
{
    CFile file;
    ASSERT_TRUE(file.Open(m_strPath, kSaveModes));
    const Bytes bytes = {1, 2, 3, 4, 5};
    file.Write(bytes.data(), 5);
    file.Flush();
    EXPECT_EQ(file.GetLength(), 5u);
    EXPECT_EQ(file.GetFilePath(), m_strPath);
    file.Close();
    // Close resets the handle, so a closed object cannot be taken for an open one.
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);

    CFile in(m_strPath, kLoadModes);
    unsigned char buf[8] = {};
    EXPECT_EQ(in.Read(buf, 8), 5u); // short only at the end
    EXPECT_EQ(Bytes(buf, buf + 5), bytes);
    EXPECT_EQ(in.Read(buf, 8), 0u);
    in.Close();
}

// A file loaded under its shared lock cannot change while it is open: its
// length is asked for once, under the lock, and a read that reaches it needs
// no further read to find the end. A read cut short before that length is
// followed by another.
TEST_F(FileTest, LockedLoadAsksForTheLengthOnceAndStopsAtIt)
{
    // The values step by 7 modulo 256, so they repeat only after 256 bytes, and a second read that
    // restarted or skipped after the cut at 100 would not match.
    Bytes bytes(804);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    CTempDir::WriteBytes(m_strPath, bytes);
    // Round 0 cuts no read short, since reads are numbered from 1. Round 1 limits the first read
    // to 100 bytes, so a second one has to fetch the other 704.
    for (const int nShortRead : {0, 1})
    {
        SCOPED_TRACE(nShortRead);
        // Created in the loop and before the open, so each round starts with fresh counts and
        // includes the calls the open makes.
        CScriptedOsCalls os;
        os.ShortReadOn(nShortRead, 100);
        CFile in(m_strPath, kLoadModes);
        EXPECT_EQ(in.GetLength(), bytes.size());
        // The buffer is larger than the file, which would normally take one more read returning 0
        // to notice the end. The expected counts allow no such read.
        Bytes buf(4096);
        ASSERT_EQ(in.Read(buf.data(), 4096), bytes.size());
        EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 804), bytes);
        EXPECT_EQ(in.GetLength(), bytes.size());
        in.Close();
        // One Fstat has to serve the open, both GetLength calls and the read. A Stat count of 0
        // means the path is not examined separately before it is opened.
        const std::pair<Call, int> counts[] = {
            {Call::Stat, 0},  {Call::Open, 1},  {Call::Flock, 1},
            {Call::Fstat, 1}, {Call::Close, 1}, {Call::Read, 1 + nShortRead},
        };
        for (const auto& [eCall, nCount] : counts)
            EXPECT_EQ(os.CallCount(eCall), nCount) << static_cast<int>(eCall);
    }
}

// Without a lock that keeps writers out, the file may change while it is
// open: its length and its end are asked for each time.
TEST_F(FileTest, UnlockedLoadSeesTheFileGrow)
{
    CTempDir::WriteBytes(m_strPath, {1, 2, 3});
    CFile in(m_strPath, CFile::modeRead | CFile::shareDenyNone);
    EXPECT_EQ(in.GetLength(), 3u);
    unsigned char buf[8] = {};
    ASSERT_EQ(in.Read(buf, 2), 2u);
    // Rewrites the file while it is open. The read position is still 2, so the next read has to
    // find 3, 4 and 5, which a remembered length of 3 would cut off.
    CTempDir::WriteBytes(m_strPath, {1, 2, 3, 4, 5});
    EXPECT_EQ(in.GetLength(), 5u);
    ASSERT_EQ(in.Read(buf, 8), 3u);
    EXPECT_EQ(Bytes(buf, buf + 3), (Bytes{3, 4, 5}));
}

TEST_F(FileTest, CreateEmptiesAnExistingFile)
{
    // The file starts with content, so a length of 0 can only come from the open.
    CTempDir::WriteBytes(m_strPath, {9, 9, 9});
    CFile file(m_strPath, kSaveModes);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST_F(FileTest, OpenFailureFillsTheErrorObject)
{
    struct Case
    {
        std::string strPath;
        UINT nFlags;
        int nCause;
        int nErrno;
    };
    // The first two rows share ENOENT but differ in cause, because in the second it is the folder
    // that is missing. A plain open of a directory for reading succeeds on POSIX, so EISDIR has to
    // come from a check of the file's type. The last path has a zero byte in the middle, and as a
    // C string it would name the file "a" instead.
    const Case cases[] = {
        {m_dir / "missing", kLoadModes, CFileException::fileNotFound, ENOENT},
        {m_dir / "missing/points", kSaveModes, CFileException::badPath, ENOENT}, // folder missing
        {m_dir.Path(), kLoadModes, CFileException::accessDenied, EISDIR},
        {m_dir / std::string(300, 'n'), kSaveModes, CFileException::badPath, ENAMETOOLONG},
        {std::string("a\0b", 3), kLoadModes, CFileException::badPath, EINVAL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strPath);
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.strPath, c.nFlags, &error));
        EXPECT_EQ(error.m_cause, c.nCause);
        EXPECT_EQ(error.m_lOsError, c.nErrno);
        // Compares the whole std::string, so the name with the embedded zero byte must be kept at
        // its full length of 3.
        EXPECT_EQ(error.m_strFileName, c.strPath);
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    }
    // The constructor takes no error object, so it has to throw where Open returns false.
    EXPECT_THROW(CFile(m_dir / "missing", kLoadModes), CFileException);
}

// Only a regular file is opened. A pipe with nobody at its other end, a
// device or a socket is refused at once (a pipe never blocks the open), for
// loading and for saving alike, and nothing is written into it.
TEST_F(FileTest, FilesThatAreNoRegularFilesAreRefusedWithoutBlocking)
{
    const std::string strPipe = m_dir / "pipe";
    // Opening a pipe for reading normally waits for a writer. None exists here, so an open that
    // blocks would hang the test.
    ASSERT_EQ(::mkfifo(strPipe.c_str(), 0600), 0);
    const std::string strSocket = m_dir / "socket";
    const int nSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(nSocket, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // sun_path is a fixed array. The strict comparison leaves room for a closing zero, which the
    // zeroed structure already supplies.
    ASSERT_LT(strSocket.size(), sizeof address.sun_path);
    std::copy(strSocket.begin(), strSocket.end(), address.sun_path);
    ASSERT_EQ(::bind(nSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const std::string strLinkToZero = m_dir / "zero";
    // Reaches a device through a link in an ordinary folder, so the type that counts is that of
    // the link's target and not that of the link.
    std::filesystem::create_symlink("/dev/zero", strLinkToZero);

    for (const std::string& strPath :
         {strPipe, strSocket, strLinkToZero, std::string("/dev/null"), std::string("/dev/zero")})
    {
        for (const UINT nFlags : {kLoadModes, kSaveModes})
        {
            SCOPED_TRACE(strPath + (nFlags == kLoadModes ? " load" : " save"));
            CFile file;
            CFileException error;
            EXPECT_FALSE(file.Open(strPath, nFlags, &error));
            EXPECT_EQ(error.m_cause, CFileException::accessDenied);
            EXPECT_EQ(file.m_hFile, CFile::hFileNull);
            // CMirrorFile must refuse the same paths in both modes, without putting a regular file
            // in their place.
            CMirrorFile mirror;
            EXPECT_FALSE(mirror.Open(strPath, nFlags, &error));
            EXPECT_EQ(error.m_cause, CFileException::accessDenied);
        }
    }
    // The pipe is still a pipe, and nothing made a file beside it.
    struct stat st = {};
    // lstat looks at the directory entry itself, so a pipe that had been replaced by a link or a
    // file would show.
    ASSERT_EQ(::lstat(strPipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // The complete list of names also catches a temporary file left behind by a refused save.
    EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"pipe", "socket", "zero"}));
    ::close(nSocket);
}

TEST_F(FileTest, FileWithoutWriteBitsIsReadOnlyEvenToRoot)
{
    CTempDir::WriteBytes(m_strPath, {7});
    // The kernel lets root write to a file without write bits, so the refusal below has to come
    // from looking at the mode and not from a failed open.
    ASSERT_EQ(::chmod(m_strPath.c_str(), 0444), 0);

    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(m_strPath, status));
    EXPECT_NE(status.m_attribute & CFile::readOnly, 0);

    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(m_strPath, kSaveModes, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    // The save was refused before truncation, so the byte is still there.
    EXPECT_EQ(CTempDir::ReadBytes(m_strPath), Bytes{7});
    // Reading it is fine.
    EXPECT_TRUE(file.Open(m_strPath, kLoadModes));
}

TEST_F(FileTest, GetStatusOfWritableAndMissingFiles)
{
    CTempDir::WriteBytes(m_strPath, {1, 2});
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(m_strPath, status));
    EXPECT_EQ(status.m_attribute & CFile::readOnly, 0);
    EXPECT_EQ(status.m_size, 2u);
    EXPECT_EQ(status.m_szFullName, m_strPath);
    // A missing file is reported by the return value alone, without an exception.
    EXPECT_FALSE(CFile::GetStatus(m_dir / "missing", status));
    ASSERT_TRUE(CFile::GetStatus(m_dir.Path(), status));
    EXPECT_NE(status.m_attribute & CFile::directory, 0);
}

TEST_F(FileTest, SharingModesConflictAsLocks)
{
    struct Case
    {
        UINT nFirst;
        UINT nSecond;
        bool bConflict;
    };
    // Locks taken with flock belong to the open file and not to the process, so two CFile objects
    // in one test conflict as two programs would. A file opened with shareDenyNone hinders no one
    // and is hindered by no one, even by an exclusive save.
    const Case cases[] = {
        {kLoadModes, kLoadModes, false},
        {kLoadModes, kSaveModes, true},
        {kSaveModes, kLoadModes, true},
        {kSaveModes, kSaveModes, true},
        {CFile::modeRead | CFile::shareDenyNone, kSaveModes, false},
        {kSaveModes, CFile::modeRead | CFile::shareDenyNone, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.nFirst << " then " << c.nSecond);
        // Written again for each case, because a save that succeeds empties the file.
        CTempDir::WriteBytes(m_strPath, {1, 2, 3});
        CFile first(m_strPath, c.nFirst);
        CFile second;
        CFileException error;
        EXPECT_EQ(second.Open(m_strPath, c.nSecond, &error), !c.bConflict);
        if (c.bConflict)
        {
            EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
            EXPECT_EQ(error.m_strFileName, m_strPath);
            // A refused save must not have emptied the file that a load holds.
            if (c.nFirst == kLoadModes)
            {
                EXPECT_EQ(CTempDir::ReadBytes(m_strPath), (Bytes{1, 2, 3}));
            }
        }
    }
}

TEST_F(FileTest, FailingCallsRaiseTheirCause)
{
    struct Case
    {
        Call eCall;
        int nErrno;
        int nCause;
    };
    const Case cases[] = {
        {Call::Write, ENOSPC, CFileException::diskFull},
        {Call::Write, EDQUOT, CFileException::diskFull},
        {Call::Write, EIO, CFileException::hardIO},
        {Call::Fsync, EIO, CFileException::hardIO},
        {Call::Close, EIO, CFileException::hardIO},
        {Call::Read, EIO, CFileException::hardIO},
        {Call::Fstat, EBADF, CFileException::invalidFile},
    };
    CTempDir::WriteBytes(m_strPath, {1, 2, 3});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.eCall));
        // Opened before the failures are scripted, because the open uses some of the same calls:
        // counted from there, the first Fstat would be the open's own. Without modeCreate the
        // existing bytes are kept.
        CFile file(m_strPath, CFile::modeReadWrite | CFile::shareExclusive);
        CScriptedOsCalls os;
        os.FailOn(c.eCall, 1, c.nErrno);
        unsigned char buf[3] = {};
        try
        {
            // The calls run in a fixed order, and those before the chosen one succeed, so each
            // case ends at its own failure. For Fsync that is Flush, after the write has gone
            // through. Reaching FAIL means that an error was swallowed.
            file.Write(buf, 3);
            file.Flush();
            file.Read(buf, 3);
            file.GetLength();
            file.Close();
            FAIL() << "nothing was raised";
        }
        catch (const CFileException& e)
        {
            EXPECT_EQ(e.m_cause, c.nCause);
            EXPECT_EQ(e.m_lOsError, c.nErrno);
            EXPECT_EQ(e.m_strFileName, m_strPath);
        }
    }
}

TEST_F(FileTest, ShortWriteIsDiskFull)
{
    CFile file(m_strPath, kSaveModes);
    CScriptedOsCalls os;
    // A short write returns a count and no error, so CFile has to compare that count with the 10
    // bytes asked for and choose the cause itself.
    os.ShortWriteOn(1);
    const Bytes bytes(10, 0xAB);
    EXPECT_EQ(CauseOf<CFileException>([&] { file.Write(bytes.data(), 10); }),
              CFileException::diskFull);
}

TEST_F(FileTest, FailedOpenStepsLeaveNoDescriptor)
{
    // The lock and the truncation come after the open; their failures must
    // close what was opened.
    CTempDir::WriteBytes(m_strPath, {1, 2, 3});
    for (Call eCall : {Call::Fstat, Call::Flock, Call::Ftruncate})
    {
        SCOPED_TRACE(static_cast<int>(eCall));
        // Comes before the open here, so that the open's own calls are the ones counted and
        // failed.
        CScriptedOsCalls os;
        os.FailOn(eCall, 1, EIO);
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(m_strPath, kSaveModes, &error));
        EXPECT_EQ(error.m_cause, CFileException::hardIO);
        // A leaked descriptor would show as one more Open than Close. The file object is still
        // alive at this point, so its destructor cannot have made up for a missing close.
        EXPECT_EQ(os.CallCount(Call::Open), os.CallCount(Call::Close));
    }
}
} // namespace
