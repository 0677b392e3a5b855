#include "framework/file/CFile.h"

#include "framework/file/AfxPath.h"
#include "framework/file/CFileException.h"
#include "framework/file/CFileStatus.h"
#include "framework/file/COsCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace
{
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr UINT kAccessMask = 0x0003;
constexpr UINT kShareMask = 0x0070;

int OpenFlagsOf(UINT nOpenFlags)
{
    // A pipe would block the open until a writer or reader comes, a terminal
    // would become the controlling one; the file's kind is checked once it
    // is open. O_NONBLOCK changes nothing for a regular file.
    int nFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    switch (nOpenFlags & kAccessMask)
    {
    case CFile::modeWrite:
        nFlags |= O_WRONLY;
        break;
    case CFile::modeReadWrite:
        nFlags |= O_RDWR;
        break;
    default:
        nFlags |= O_RDONLY;
        break;
    }
    if ((nOpenFlags & CFile::modeCreate) != 0)
        nFlags |= O_CREAT;
    return nFlags;
}

// Why an open failed: the cause it is reported with, and the system's error.
struct COpenFailure
{
    int nCause;
    int nOsError;
};
// Nothing when the step succeeded.
using OpenStep = std::optional<COpenFailure>;

COpenFailure OsFailure(int nOsError)
{
    return {CFileException::OsErrorToException(nOsError), nOsError};
}

// A name that the system cannot take: one with a zero byte, or too long.
OpenStep CheckName(const std::string& strFileName)
{
    if (strFileName.find('\0') != std::string::npos)
        return COpenFailure{CFileException::badPath, EINVAL};
    if (AfxIsPathTooLong(strFileName))
        return COpenFailure{CFileException::badPath, ENAMETOOLONG};
    return std::nullopt;
}

// Opens the file into fd, which stays hFileNull on failure.
OpenStep OpenDescriptor(const std::string& strFileName, UINT nOpenFlags, int& fd)
{
    COsCalls& os = AfxGetOsCalls();
    fd = os.Open(strFileName.c_str(), OpenFlagsOf(nOpenFlags), 0666);
    if (fd >= 0)
        return std::nullopt;
    fd = CFile::hFileNull;
    const int nOsError = errno;
    // A name whose folder is missing is a bad path, not a missing file.
    struct stat stFolder
    {
    };
    if (nOsError == ENOENT &&
        (os.Stat(AfxGetFolder(strFileName).c_str(), &stFolder) != 0 || !S_ISDIR(stFolder.st_mode)))
        return COpenFailure{CFileException::badPath, nOsError};
    return OsFailure(nOsError);
}

// Only a regular file is a document: a folder, pipe, device or socket is
// refused with the one cause, before a byte is read or written.
COpenFailure NotRegular(const struct stat& stKind)
{
    return {CFileException::accessDenied, S_ISDIR(stKind.st_mode) ? EISDIR : EACCES};
}

// Takes the sharing lock nLock (a flock operation, or 0 for none) on fd.
OpenStep LockDescriptor(int fd, int nLock)
{
    COsCalls& os = AfxGetOsCalls();
    if (nLock == 0 || os.Flock(fd, nLock) == 0)
        return std::nullopt;
    const int nLockError = errno;
    if (struct stat stKind = {}; os.Fstat(fd, &stKind) == 0 && !S_ISREG(stKind.st_mode))
        return NotRegular(stKind);
    return COpenFailure{CFileException::LockErrorToException(nLockError), nLockError};
}

// The status of the open file, taken under the lock (what it says of the
// length holds while the lock keeps writers out), and the checks of its
// kind and, for a file that was there before, of its write bits.
OpenStep CheckOpenFile(int fd, bool bWriting, bool bExisted, struct stat& st)
{
    if (AfxGetOsCalls().Fstat(fd, &st) != 0)
        return OsFailure(errno);
    if (!S_ISREG(st.st_mode))
        return NotRegular(st);
    if (bWriting && bExisted && (st.st_mode & kAnyWriteBit) == 0)
        return COpenFailure{CFileException::accessDenied, EACCES};
    return std::nullopt;
}

// The steps of CFile::Open: the name checked, the file opened into fd,
// locked with nLock, checked, and emptied when it is created; st is its
// status under the lock. On failure fd is the descriptor to close, if any.
OpenStep OpenLocked(const std::string& strFileName, UINT nOpenFlags, int nLock, int& fd,
                    struct stat& st)
{
    if (OpenStep failure = CheckName(strFileName))
        return failure;
    COsCalls& os = AfxGetOsCalls();
    const bool bWriting = (nOpenFlags & kAccessMask) != CFile::modeRead;
    const bool bCreating = (nOpenFlags & CFile::modeCreate) != 0;
    // Only a file that was there before is held to the write-bit rule; a
    // new one has whatever bits the user's mask leaves. Without modeCreate
    // the open itself tells: it finds the file or fails.
    const bool bExisted = !bCreating || os.Stat(strFileName.c_str(), &st) == 0;
    if (OpenStep failure = OpenDescriptor(strFileName, nOpenFlags, fd))
        return failure;
    if (OpenStep failure = LockDescriptor(fd, nLock))
        return failure;
    if (OpenStep failure = CheckOpenFile(fd, bWriting, bExisted, st))
        return failure;
    // Emptied only once the lock is held, so that a file that another open
    // holds keeps its bytes.
    if (bCreating && (nOpenFlags & CFile::modeNoTruncate) == 0 && os.Ftruncate(fd, 0) != 0)
        return OsFailure(errno);
    return std::nullopt;
}

} // namespace

int CFile::LockOf(UINT nOpenFlags)
{
    switch (nOpenFlags & kShareMask)
    {
    case shareDenyWrite:
        return LOCK_SH | LOCK_NB;
    case shareExclusive:
    case shareDenyRead:
        return LOCK_EX | LOCK_NB;
    default:
        return 0;
    }
}

CFile::CFile(const std::string& strFileName, UINT nOpenFlags)
{
    CFileException error;
    if (!Open(strFileName, nOpenFlags, &error))
        throw error;
}

CFile::~CFile()
{
    if (m_hFile != hFileNull)
        CloseHandle();
}

bool CFile::Open(const std::string& strFileName, UINT nOpenFlags, CFileException* pError)
{
    if (m_hFile != hFileNull)
        CloseHandle();
    m_strFileName = strFileName;
    int fd = hFileNull;
    struct stat st
    {
    };
    const int nLock = LockOf(nOpenFlags);
    if (const OpenStep failure = OpenLocked(strFileName, nOpenFlags, nLock, fd, st))
    {
        if (fd != hFileNull)
            AfxGetOsCalls().Close(fd);
        if (pError != nullptr)
            *pError = CFileException(failure->nCause, failure->nOsError, strFileName);
        return false;
    }
    m_bLengthKnown = (nOpenFlags & kAccessMask) == modeRead && nLock != 0;
    m_nLength = static_cast<std::uint64_t>(st.st_size);
    m_nPosition = 0;
    m_hFile = fd;
    return true;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    COsCalls& os = AfxGetOsCalls();
    auto* pBytes = static_cast<unsigned char*>(lpBuf);
    UINT nRead = 0;
    while (nRead < nCount)
    {
        const ssize_t n = os.Read(m_hFile, pBytes + nRead, nCount - nRead);
        if (n < 0)
            CFileException::ThrowOsError(errno, m_strFileName);
        if (n == 0)
            break;
        nRead += static_cast<UINT>(n);
        m_nPosition += static_cast<std::uint64_t>(n);
        if (m_bLengthKnown && m_nPosition >= m_nLength)
            break;
    }
    return nRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    const ssize_t n = AfxGetOsCalls().Write(m_hFile, lpBuf, nCount);
    if (n < 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    if (static_cast<UINT>(n) != nCount)
        AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
}

void CFile::Flush()
{
    if (AfxGetOsCalls().Fsync(m_hFile) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
}

bool CFile::IsReadOnly(const std::string& strFileName, const struct stat& st)
{
    return (st.st_mode & kAnyWriteBit) == 0 ||
           AfxGetOsCalls().Access(strFileName.c_str(), W_OK) != 0;
}

std::uint64_t CFile::GetLength() const
{
    if (m_bLengthKnown)
        return m_nLength;
    struct stat st
    {
    };
    if (AfxGetOsCalls().Fstat(m_hFile, &st) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    return static_cast<std::uint64_t>(st.st_size);
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    if (const int nOsError = CloseHandle(); nOsError != 0)
        CFileException::ThrowOsError(nOsError, m_strFileName);
}

void CFile::Abort()
{
    if (m_hFile != hFileNull)
        CloseHandle();
}

int CFile::CloseHandle()
{
    const int fd = m_hFile;
    m_hFile = hFileNull;
    m_bLengthKnown = false;
    return AfxGetOsCalls().Close(fd) != 0 ? errno : 0;
}

bool CFile::GetStatus(const std::string& strFileName, CFileStatus& rStatus)
{
    COsCalls& os = AfxGetOsCalls();
    struct stat st
    {
    };
    if (strFileName.find('\0') != std::string::npos || os.Stat(strFileName.c_str(), &st) != 0)
        return false;
    rStatus.m_mtime = st.st_mtime;
    rStatus.m_size = static_cast<std::uint64_t>(st.st_size);
    rStatus.m_attribute = normal;
    if (S_ISDIR(st.st_mode))
        rStatus.m_attribute |= directory;
    if (IsReadOnly(strFileName, st))
        rStatus.m_attribute |= readOnly;
    if (!AfxFullPath(rStatus.m_szFullName, strFileName))
        rStatus.m_szFullName = strFileName;
    return true;
}
