#include "framework/file/CMirrorFile.h"

#include "framework/file/AfxFollowLinks.h"
#include "framework/file/AfxPath.h"
#include "framework/file/AfxTempFile.h"
#include "framework/file/CFileException.h"
#include "framework/file/CFileIdentity.h"
#include "framework/file/COsCalls.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CMirrorFile, CFile)

namespace
{
constexpr unsigned kNameCount = 0x10000; // four hexadecimal digits

// Whether a name in a folder is one that CreateMirror makes.
bool IsMirrorName(const char* pszName)
{
    if (std::strlen(pszName) != 11 || std::strncmp(pszName, "MFC", 3) != 0 ||
        std::strcmp(pszName + 7, ".TMP") != 0)
        return false;
    for (int i = 3; i < 7; ++i)
    {
        if (std::strchr("0123456789ABCDEF", pszName[i]) == nullptr)
            return false;
    }
    return true;
}

// Raises the failure of a write that did not take all its bytes: one that
// failed says why, one that took fewer bytes is a full disk.
[[noreturn]] void ThrowWriteError(ssize_t nWritten, const std::string& strFileName)
{
    if (nWritten < 0)
        CFileException::ThrowOsError(errno, strFileName);
    AfxThrowFileException(CFileException::diskFull, ENOSPC, strFileName);
}
} // namespace

CMirrorFile::~CMirrorFile()
{
    CMirrorFile::Abort();
}

int CMirrorFile::CreateMirror(const std::string& strFolder, std::string& strMirrorName)
{
    // Names are tried from a point that differs between saves and between
    // processes; a name is given only where no file has it, so the clock
    // (read without a system call) and a count suffice.
    static unsigned s_nSaves = 0;
    const auto nTicks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const unsigned nFirst =
        static_cast<unsigned>(nTicks ^ (nTicks >> 32)) * 2654435761u + s_nSaves++;
    const std::string strPrefix = strFolder == "/" ? std::string() : strFolder;
    const int fd = AfxTempFile::Create(
        strFolder,
        [&](unsigned nTry)
        {
            char szName[16];
            std::snprintf(szName, sizeof szName, "MFC%04X.TMP", (nFirst + nTry) % kNameCount);
            return strPrefix + "/" + szName;
        },
        kNameCount, O_RDWR, strMirrorName);
    return fd < 0 ? hFileNull : fd;
}

void CMirrorFile::RemoveStaleMirrors(const std::string& strFolder)
{
    // The listing is read directly; everything done to an entry goes through
    // the OS calls.
    struct CCloseDir
    {
        void operator()(DIR* pDir) const { ::closedir(pDir); }
    };
    std::unique_ptr<DIR, CCloseDir> pDir(::opendir(strFolder.c_str()));
    if (pDir == nullptr)
        return;
    const std::string strPrefix = strFolder == "/" ? std::string() : strFolder;
    while (const dirent* pEntry = ::readdir(pDir.get()))
    {
        if (IsMirrorName(pEntry->d_name))
            AfxTempFile::RemoveIfLeftover(strPrefix + "/" + pEntry->d_name);
    }
}

bool CMirrorFile::Open(const std::string& strFileName, UINT nOpenFlags, CFileException* pError)
{
    CMirrorFile::Abort();
    m_bWriting = (nOpenFlags & (modeWrite | modeReadWrite)) != 0;
    // Only a creating open of a name that a path can hold takes the save's
    // route; the plain open reports a name that it cannot hold.
    if ((nOpenFlags & modeCreate) == 0 || strFileName.find('\0') != std::string::npos)
        return CFile::Open(strFileName, nOpenFlags, pError);

    m_strFileName = strFileName;
    // The file that the save replaces: a link is followed to the file it
    // leads to (AfxFollowLinks). A name that is no link is the target itself.
    const CLinkEnd end = AfxFollowLinks(strFileName);
    const std::string& strTarget = end.strPath;
    const struct stat& st = end.st;
    // A new file, or one that is no regular file, is opened directly; that
    // open reports what is wrong with it. A file whose existence cannot be
    // told, or a link that cannot be followed, is never taken for a new
    // file: writing over it directly would put its old bytes at risk.
    if (end.nError != 0)
    {
        if (end.bFollowed && (end.nError == ENOENT || end.nError == ENOTDIR))
            return CFile::Open(strFileName, nOpenFlags, pError);
        return FailOpen(CFileException::OsErrorToException(end.nError), end.nError, pError);
    }
    if (!S_ISREG(st.st_mode))
        return CFile::Open(strFileName, nOpenFlags, pError);

    if (IsReadOnly(strTarget, st))
        return FailOpen(CFileException::accessDenied, EACCES, pError);
    if (!LockTarget(strTarget, nOpenFlags, pError))
        return false;
    m_strTargetName = strTarget;
    RemoveStaleMirrors(AfxGetFolder(strTarget));
    return OpenMirror(st) || OpenInPlace(pError);
}

bool CMirrorFile::FailOpen(int nCause, int nOsError, CFileException* pError)
{
    ReleaseTargetLock();
    if (pError != nullptr)
        *pError = CFileException(nCause, nOsError, m_strFileName);
    return false;
}

bool CMirrorFile::LockTarget(const std::string& strTarget, UINT nOpenFlags, CFileException* pError)
{
    COsCalls& os = AfxGetOsCalls();
    m_hTargetLock = os.Open(strTarget.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
    // A file that may be written but not read still takes a lock.
    if (m_hTargetLock < 0 && errno == EACCES)
        m_hTargetLock = os.Open(strTarget.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0);
    if (m_hTargetLock < 0)
    {
        m_hTargetLock = hFileNull;
        const int nOsError = errno;
        return FailOpen(CFileException::OsErrorToException(nOsError), nOsError, pError);
    }
    if (const int nLock = LockOf(nOpenFlags); nLock != 0)
    {
        if (os.Flock(m_hTargetLock, nLock) != 0)
        {
            const int nOsError = errno;
            return FailOpen(CFileException::LockErrorToException(nOsError), nOsError, pError);
        }
    }
    return true;
}

bool CMirrorFile::OpenMirror(const struct stat& st)
{
    // The rename route only where the copy can become the file: one name,
    // and an identity that was read whole and that the copy took whole. A
    // file whose own name has the copies' form is written in place, so that
    // it never carries their mark.
    CFileIdentity identity;
    if (st.st_nlink != 1 || IsMirrorName(AfxGetFileTitle(m_strTargetName).c_str()) ||
        !identity.Read(m_hTargetLock, st))
        return false;
    std::string strMirror;
    const int fd = CreateMirror(AfxGetFolder(m_strTargetName), strMirror);
    if (fd == hFileNull)
        return false;
    // Marked as this program's and held by this save from before it had a
    // name.
    if (!identity.ApplyTo(fd, MirrorMark()))
    {
        COsCalls& os = AfxGetOsCalls();
        os.Close(fd);
        os.Unlink(strMirror.c_str());
        return false;
    }
    m_hFile = fd;
    m_strMirrorName = strMirror;
    m_eRoute = Route::Mirror;
    return true;
}

bool CMirrorFile::OpenInPlace(CFileException* pError)
{
    // Never truncated here: the old bytes stay until Close writes the new.
    const int fd =
        AfxGetOsCalls().Open(m_strTargetName.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0)
    {
        const int nOsError = errno;
        return FailOpen(CFileException::OsErrorToException(nOsError), nOsError, pError);
    }
    m_hFile = fd;
    m_eRoute = Route::InPlace;
    return true;
}

void CMirrorFile::Write(const void* lpBuf, UINT nCount)
{
    if (m_eRoute != Route::InPlace)
        CFile::Write(lpBuf, nCount);
    if (m_eRoute != Route::Plain)
    {
        const auto* pBytes = static_cast<const unsigned char*>(lpBuf);
        m_content.insert(m_content.end(), pBytes, pBytes + nCount);
    }
}

void CMirrorFile::WriteInPlace()
{
    COsCalls& os = AfxGetOsCalls();
    struct stat st
    {
    };
    if (os.Fstat(m_hFile, &st) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    const auto nOld = static_cast<std::size_t>(st.st_size);
    const std::size_t nNew = m_content.size();
    // New bytes past the old end need new blocks: they are written first,
    // so that a full disk fails the save while the file keeps its old
    // bytes. What remains then only overwrites blocks that the file has.
    if (nNew > nOld)
    {
        const ssize_t nTail =
            os.Pwrite(m_hFile, m_content.data() + nOld, nNew - nOld, static_cast<off_t>(nOld));
        if (nTail != static_cast<ssize_t>(nNew - nOld))
        {
            const int nOsError = errno;
            os.Ftruncate(m_hFile, static_cast<off_t>(nOld));
            errno = nOsError;
            ThrowWriteError(nTail, m_strFileName);
        }
    }
    const ssize_t nWritten = os.Pwrite(m_hFile, m_content.data(), nNew, 0);
    if (nWritten != static_cast<ssize_t>(nNew))
    {
        // A write that failed wrote nothing: the old bytes come back whole.
        const int nOsError = errno;
        if (nNew > nOld)
            os.Ftruncate(m_hFile, static_cast<off_t>(nOld));
        errno = nOsError;
        ThrowWriteError(nWritten, m_strFileName);
    }
    // Until the cut, old bytes may follow the new ones; a load reads no
    // further than the new content says.
    if (os.Ftruncate(m_hFile, static_cast<off_t>(nNew)) != 0 || os.Fsync(m_hFile) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    if (const int nOsError = CloseHandle(); nOsError != 0)
        CFileException::ThrowOsError(nOsError, m_strFileName);
}

void CMirrorFile::Close()
{
    if (m_eRoute == Route::Plain)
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

    try
    {
        if (m_eRoute == Route::Mirror)
            RenameMirror();
        if (m_eRoute == Route::InPlace)
            WriteInPlace();
    }
    catch (const CFileException&)
    {
        CMirrorFile::Abort();
        throw;
    }
    m_content.clear();
    m_eRoute = Route::Plain;
    ReleaseTargetLock();
}

void CMirrorFile::RenameMirror()
{
    COsCalls& os = AfxGetOsCalls();
    // The copy keeps its mark until it has the target's name: a kill at any
    // step leaves either a copy that the next save can prove a leftover, or
    // the new file (then, until the next save, with the mark).
    if (os.Fsync(m_hFile) != 0)
    {
        const int nOsError = errno;
        CloseHandle();
        CFileException::ThrowOsError(nOsError, m_strFileName);
    }
    if (os.Rename(m_strMirrorName.c_str(), m_strTargetName.c_str()) == 0)
    {
        m_strMirrorName.clear();
        AfxTempFile::Unmark(m_hFile);
        // Its bytes are on the disk already: a late close changes nothing.
        CloseHandle();
        AfxTempFile::SyncFolder(AfxGetFolder(m_strTargetName));
        return;
    }
    const int nOsError = errno;
    CloseHandle();
    // A folder that will not let this user replace the file (sticky), or a
    // target that is a mount point: the file is written in place instead.
    if (nOsError != EPERM && nOsError != EBUSY)
        CFileException::ThrowOsError(nOsError, m_strFileName);
    WriteInPlaceInstead();
}

void CMirrorFile::WriteInPlaceInstead()
{
    AfxGetOsCalls().Unlink(m_strMirrorName.c_str());
    m_strMirrorName.clear();
    CFileException error;
    if (!OpenInPlace(&error))
        throw error;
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
    m_content.clear();
    m_eRoute = Route::Plain;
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
