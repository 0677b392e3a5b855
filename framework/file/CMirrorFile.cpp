#include "framework/file/CMirrorFile.h"

#include "framework/file/AfxPath.h"
#include "framework/file/CFileException.h"
#include "framework/file/COsCalls.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CMirrorFile, CFile)

namespace
{
constexpr unsigned kNameCount = 0x10000; // four hexadecimal digits

// Makes a rename in the folder durable. The new content is in place already
// when this runs, so a failure here is not a failed save.
void SyncFolder(const std::string& strFolder)
{
    COsCalls& os = AfxGetOsCalls();
    const int fd = os.Open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return;
    os.Fsync(fd);
    os.Close(fd);
}
} // namespace

CMirrorFile::~CMirrorFile()
{
    CMirrorFile::Abort();
}

int CMirrorFile::CreateMirror(const std::string& strFolder, std::string& strMirrorName)
{
    COsCalls& os = AfxGetOsCalls();
    // Names are tried from a point that differs between saves and between
    // processes; the exclusive creation below is what makes a name safe, so
    // the clock (read without a system call) and a count suffice.
    static unsigned s_nSaves = 0;
    const auto nTicks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    unsigned nNumber = static_cast<unsigned>(nTicks ^ (nTicks >> 32)) * 2654435761u + s_nSaves++;
    for (unsigned nTry = 0; nTry < kNameCount; ++nTry, ++nNumber)
    {
        char szName[16];
        std::snprintf(szName, sizeof szName, "MFC%04X.TMP", nNumber % kNameCount);
        const std::string strName = (strFolder == "/" ? std::string() : strFolder) + "/" + szName;
        const int fd =
            os.Open(strName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            strMirrorName = strName;
            return fd;
        }
        if (errno != EEXIST)
            return hFileNull;
    }
    errno = EEXIST;
    return hFileNull;
}

bool CMirrorFile::Open(const std::string& strFileName, UINT nOpenFlags, CFileException* pError)
{
    CMirrorFile::Abort();
    m_bWriting = (nOpenFlags & (modeWrite | modeReadWrite)) != 0;
    if ((nOpenFlags & modeCreate) == 0)
        return CFile::Open(strFileName, nOpenFlags, pError);
    if (strFileName.find('\0') != std::string::npos)
        return CFile::Open(strFileName, nOpenFlags, pError);

    COsCalls& os = AfxGetOsCalls();
    m_strFileName = strFileName;
    auto fail = [&](int nCause, int nOsError)
    {
        ReleaseTargetLock();
        if (pError != nullptr)
            *pError = CFileException(nCause, nOsError, strFileName);
        return false;
    };

    // The file that the save replaces: a link is followed to the file it
    // leads to. A name that is no link is the target itself, and its status
    // is the one just taken.
    std::string strTarget = strFileName;
    struct stat st
    {
    };
    int nStatus = os.Lstat(strFileName.c_str(), &st);
    if (nStatus == 0 && S_ISLNK(st.st_mode))
    {
        std::string strResolved;
        if (os.Realpath(strFileName.c_str(), strResolved) == 0)
            strTarget = strResolved;
        nStatus = os.Stat(strTarget.c_str(), &st);
    }
    // A new file, or one that is no regular file, is opened directly; that
    // open reports what is wrong with it. A file whose existence cannot be
    // told is never taken for a new one: writing over it directly would put
    // its old bytes at risk.
    if (nStatus != 0)
    {
        const int nOsError = errno;
        if (nOsError != ENOENT && nOsError != ENOTDIR)
            return fail(CFileException::OsErrorToException(nOsError), nOsError);
        return CFile::Open(strFileName, nOpenFlags, pError);
    }
    if (!S_ISREG(st.st_mode))
        return CFile::Open(strFileName, nOpenFlags, pError);

    if (IsReadOnly(strTarget, st))
        return fail(CFileException::accessDenied, EACCES);

    if (const int nLock = LockOf(nOpenFlags); nLock != 0)
    {
        m_hTargetLock = os.Open(strTarget.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
        // A file that may be written but not read still takes a lock.
        if (m_hTargetLock < 0 && errno == EACCES)
            m_hTargetLock = os.Open(strTarget.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0);
        if (m_hTargetLock < 0)
        {
            m_hTargetLock = hFileNull;
            const int nOsError = errno;
            return fail(CFileException::OsErrorToException(nOsError), nOsError);
        }
        if (os.Flock(m_hTargetLock, nLock) != 0)
        {
            const int nOsError = errno;
            if (nOsError == EWOULDBLOCK)
                return fail(CFileException::sharingViolation, EWOULDBLOCK);
            return fail(CFileException::OsErrorToException(nOsError), nOsError);
        }
    }

    std::string strMirror;
    const int fd = CreateMirror(AfxGetFolder(strTarget), strMirror);
    if (fd == hFileNull)
    {
        // No copy can be made in the folder: the target is written directly.
        ReleaseTargetLock();
        return CFile::Open(strFileName, nOpenFlags, pError);
    }
    // The copy takes the target's owner, group and permission bits where
    // this process may give them; the owner first, as a change of owner
    // clears set-id bits. Always asked for: a folder with the set-group-id
    // bit gives a new file the folder's group, whatever the target's is.
    if (os.Fchown(fd, st.st_uid, st.st_gid) != 0)
        os.Fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    os.Fchmod(fd, st.st_mode & 07777);

    m_hFile = fd;
    m_strMirrorName = strMirror;
    m_strTargetName = strTarget;
    return true;
}

void CMirrorFile::Close()
{
    if (m_strMirrorName.empty())
    {
        if (m_hFile == hFileNull)
            return;
        // Only what was written needs flushing; a load just closes.
        if (m_bWriting && AfxGetOsCalls().Fsync(m_hFile) != 0)
        {
            const int nOsError = errno;
            CMirrorFile::Abort();
            CFileException::ThrowOsError(nOsError, m_strFileName);
        }
        CFile::Close();
        ReleaseTargetLock();
        return;
    }

    COsCalls& os = AfxGetOsCalls();
    int nOsError = os.Fsync(m_hFile) != 0 ? errno : 0;
    if (const int nCloseError = CloseHandle(); nOsError == 0)
        nOsError = nCloseError;
    if (nOsError == 0 && os.Rename(m_strMirrorName.c_str(), m_strTargetName.c_str()) != 0)
        nOsError = errno;
    if (nOsError != 0)
    {
        CMirrorFile::Abort();
        CFileException::ThrowOsError(nOsError, m_strFileName);
    }
    m_strMirrorName.clear();
    SyncFolder(AfxGetFolder(m_strTargetName));
    ReleaseTargetLock();
}

void CMirrorFile::Abort()
{
    if (m_hFile != hFileNull)
        CloseHandle();
    if (!m_strMirrorName.empty())
    {
        AfxGetOsCalls().Unlink(m_strMirrorName.c_str());
        m_strMirrorName.clear();
    }
    ReleaseTargetLock();
}

void CMirrorFile::ReleaseTargetLock()
{
    if (m_hTargetLock != hFileNull)
    {
        AfxGetOsCalls().Close(m_hTargetLock);
        m_hTargetLock = hFileNull;
    }
}
