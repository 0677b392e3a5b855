#include "framework/file/CFile.h"

#include "framework/file/AfxPath.h"
#include "framework/file/CFileException.h"
#include "framework/file/CFileStatus.h"
#include "framework/file/COsCalls.h"

#include <cerrno>
#include <fcntl.h>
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
    COsCalls& os = AfxGetOsCalls();
    int fd = hFileNull;

    auto fail = [&](int nCause, int nOsError)
    {
        if (fd != hFileNull)
            os.Close(fd);
        if (pError != nullptr)
            *pError = CFileException(nCause, nOsError, strFileName);
        return false;
    };
    auto failErrno = [&]
    {
        const int nOsError = errno;
        return fail(CFileException::OsErrorToException(nOsError), nOsError);
    };

    if (strFileName.find('\0') != std::string::npos)
        return fail(CFileException::badPath, EINVAL);
    if (AfxIsPathTooLong(strFileName))
        return fail(CFileException::badPath, ENAMETOOLONG);

    const bool bWriting = (nOpenFlags & kAccessMask) != modeRead;
    const bool bCreating = (nOpenFlags & modeCreate) != 0;
    struct stat st
    {
    };
    // Only a file that was there before is held to the write-bit rule; a
    // new one has whatever bits the user's mask leaves. Without modeCreate
    // the open itself tells: it finds the file or fails.
    const bool bExisted = !bCreating || os.Stat(strFileName.c_str(), &st) == 0;

    fd = os.Open(strFileName.c_str(), OpenFlagsOf(nOpenFlags), 0666);
    if (fd < 0)
    {
        fd = hFileNull;
        const int nOsError = errno;
        // A name whose folder is missing is a bad path, not a missing file.
        struct stat stFolder
        {
        };
        if (nOsError == ENOENT && (os.Stat(AfxGetFolder(strFileName).c_str(), &stFolder) != 0 ||
                                   !S_ISDIR(stFolder.st_mode)))
            return fail(CFileException::badPath, nOsError);
        return fail(CFileException::OsErrorToException(nOsError), nOsError);
    }

    // Only a regular file is a document: a folder, pipe, device or socket is
    // refused with the one cause, before a byte is read or written.
    auto failNotRegular = [&](const struct stat& stKind)
    { return fail(CFileException::accessDenied, S_ISDIR(stKind.st_mode) ? EISDIR : EACCES); };

    const int nLock = LockOf(nOpenFlags);
    if (nLock != 0 && os.Flock(fd, nLock) != 0)
    {
        const int nLockError = errno;
        if (struct stat stKind = {}; os.Fstat(fd, &stKind) == 0 && !S_ISREG(stKind.st_mode))
            return failNotRegular(stKind);
        if (nLockError == EWOULDBLOCK)
            return fail(CFileException::sharingViolation, EWOULDBLOCK);
        return fail(CFileException::OsErrorToException(nLockError), nLockError);
    }
    // The status under the lock: what it says of the length holds while
    // the lock keeps writers out.
    if (os.Fstat(fd, &st) != 0)
        return failErrno();
    if (!S_ISREG(st.st_mode))
        return failNotRegular(st);
    if (bWriting && bExisted && (st.st_mode & kAnyWriteBit) == 0)
        return fail(CFileException::accessDenied, EACCES);

    // Emptied only once the lock is held, so that a file that another open
    // holds keeps its bytes.
    if (bCreating && (nOpenFlags & modeNoTruncate) == 0 && os.Ftruncate(fd, 0) != 0)
        return failErrno();

    m_bLengthKnown = !bWriting && nLock != 0;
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
