/*
 * Hands file-layer calls to the kernel and C library, passing back their results with errno for
 * the cause. AfxGetOsCalls picks the object that callers go through: an installed COsCalls, or
 * else the single instance held here. Many methods run their call through Retry; the ones that
 * produce text or names also turn C buffers into strings, and release what the library allocated
 * on every path.
 */
#include "framework/file/CPosixOsCalls.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{
// Repeats a call that a signal interrupted.
template <class F> auto Retry(F f)
{
    // errno is read only after -1, because a successful call may leave an old value there. A short
    // count is a success: a read that got 10 of 100 bytes returns 10, and the caller has to ask
    // for the rest.
    for (;;)
    {
        auto nResult = f();
        if (nResult != -1 || errno != EINTR)
            return nResult;
    }
}

CPosixOsCalls g_posixCalls;
} // namespace

COsCalls& AfxGetOsCalls()
{
    // Looked up at each call, so a newly installed object takes effect at the next AfxGetOsCalls,
    // while a reference obtained earlier still means the previous one.
    COsCalls* pCalls = CService<COsCalls>::Get();
    return pCalls != nullptr ? *pCalls : g_posixCalls;
}

int CPosixOsCalls::Open(const char* pszPath, int nFlags, mode_t nMode)
{
    return Retry([&] { return ::open(pszPath, nFlags, nMode); });
}

ssize_t CPosixOsCalls::Read(int fd, void* pBuf, size_t nCount)
{
    return Retry([&] { return ::read(fd, pBuf, nCount); });
}

ssize_t CPosixOsCalls::Write(int fd, const void* pBuf, size_t nCount)
{
    return Retry([&] { return ::write(fd, pBuf, nCount); });
}

int CPosixOsCalls::Fsync(int fd)
{
    return Retry([&] { return ::fsync(fd); });
}

int CPosixOsCalls::Close(int fd)
{
    // A close that a signal interrupts has released the descriptor on Linux
    // already; repeating it could close another file's.
    return ::close(fd);
}

int CPosixOsCalls::Ftruncate(int fd, off_t nLength)
{
    return Retry([&] { return ::ftruncate(fd, nLength); });
}

int CPosixOsCalls::Fstat(int fd, struct stat* pStat)
{
    return ::fstat(fd, pStat);
}

int CPosixOsCalls::Stat(const char* pszPath, struct stat* pStat)
{
    return ::stat(pszPath, pStat);
}

int CPosixOsCalls::Lstat(const char* pszPath, struct stat* pStat)
{
    return ::lstat(pszPath, pStat);
}

int CPosixOsCalls::Statvfs(const char* pszPath, struct statvfs* pStat)
{
    return Retry([&] { return ::statvfs(pszPath, pStat); });
}

int CPosixOsCalls::Fchmod(int fd, mode_t nMode)
{
    return ::fchmod(fd, nMode);
}

int CPosixOsCalls::Fchown(int fd, uid_t nOwner, gid_t nGroup)
{
    return ::fchown(fd, nOwner, nGroup);
}

int CPosixOsCalls::Rename(const char* pszOld, const char* pszNew)
{
    return ::rename(pszOld, pszNew);
}

int CPosixOsCalls::Unlink(const char* pszPath)
{
    return ::unlink(pszPath);
}

int CPosixOsCalls::Flock(int fd, int nOperation)
{
    // A request with LOCK_NB on a held lock fails with EWOULDBLOCK, which Retry passes on at once;
    // only an interrupted wait starts again.
    return Retry([&] { return ::flock(fd, nOperation); });
}

int CPosixOsCalls::Realpath(const char* pszPath, std::string& strResolved)
{
    // Given a null buffer, realpath allocates the result with malloc, hence std::free as the
    // deleter. On failure strResolved keeps its old value.
    std::unique_ptr<char, decltype(&std::free)> pResolved(::realpath(pszPath, nullptr), &std::free);
    if (pResolved == nullptr)
        return -1;
    strResolved = pResolved.get();
    return 0;
}

int CPosixOsCalls::Access(const char* pszPath, int nMode)
{
    // Plain access() would test the real ids, which differ from the effective ones in a
    // set-user-ID program.
    return ::faccessat(AT_FDCWD, pszPath, nMode, AT_EACCESS);
}

int CPosixOsCalls::Getcwd(std::string& strDir)
{
    std::unique_ptr<char, decltype(&std::free)> pDir(::getcwd(nullptr, 0), &std::free);
    if (pDir == nullptr)
        return -1;
    strDir = pDir.get();
    return 0;
}

ssize_t CPosixOsCalls::Pwrite(int fd, const void* pBuf, size_t nCount, off_t nOffset)
{
    return Retry([&] { return ::pwrite(fd, pBuf, nCount, nOffset); });
}

ssize_t CPosixOsCalls::Flistxattr(int fd, char* pList, size_t nSize)
{
    return ::flistxattr(fd, pList, nSize);
}

ssize_t CPosixOsCalls::Fgetxattr(int fd, const char* pszName, void* pValue, size_t nSize)
{
    return ::fgetxattr(fd, pszName, pValue, nSize);
}

int CPosixOsCalls::Fsetxattr(int fd, const char* pszName, const void* pValue, size_t nSize,
                             int nFlags)
{
    return ::fsetxattr(fd, pszName, pValue, nSize, nFlags);
}

int CPosixOsCalls::Fremovexattr(int fd, const char* pszName)
{
    return ::fremovexattr(fd, pszName);
}

int CPosixOsCalls::Mkdir(const char* pszPath, mode_t nMode)
{
    return Retry([&] { return ::mkdir(pszPath, nMode); });
}

int CPosixOsCalls::Link(const char* pszOld, const char* pszNew)
{
    return Retry([&] { return ::link(pszOld, pszNew); });
}

int CPosixOsCalls::LinkOpenFile(int fd, const char* pszNewPath)
{
    // A plain user may not link a descriptor itself (AT_EMPTY_PATH); the
    // process's own link to it may be followed.
    char szOwnLink[48];
    // The longest text is 14 characters of prefix, 11 of a negative int and the ending null, 26 in
    // all, so 48 bytes cannot overflow.
    std::snprintf(szOwnLink, sizeof szOwnLink, "/proc/self/fd/%d", fd);
    return Retry(
        [&] { return ::linkat(AT_FDCWD, szOwnLink, AT_FDCWD, pszNewPath, AT_SYMLINK_FOLLOW); });
}

int CPosixOsCalls::ReadDir(const char* pszPath, std::vector<std::string>& names)
{
    struct CloseDir
    {
        void operator()(DIR* pDir) const { ::closedir(pDir); }
    };
    std::unique_ptr<DIR, CloseDir> pDir(::opendir(pszPath));
    if (pDir == nullptr)
        return -1;
    // A folder that cannot be opened leaves the caller's list alone; a failure later on returns -1
    // with the names read so far still in it.
    names.clear();
    for (;;)
    {
        // readdir returns null both at the end and on an error, and only the error sets errno, so
        // it must be zero before each call.
        errno = 0;
        const dirent* pEntry = ::readdir(pDir.get());
        if (pEntry == nullptr)
            return errno == 0 ? 0 : -1;
        if (std::strcmp(pEntry->d_name, ".") != 0 && std::strcmp(pEntry->d_name, "..") != 0)
            names.emplace_back(pEntry->d_name);
    }
}

int CPosixOsCalls::Readlink(const char* pszPath, std::string& strTarget)
{
    std::string strText(PATH_MAX, '\0');
    const ssize_t n = ::readlink(pszPath, strText.data(), strText.size());
    if (n < 0)
        return -1;
    // readlink cuts a long text without notice and adds no null. A count equal to the buffer's
    // size may therefore be a cut text and is refused; with a PATH_MAX of 4096, 4095 bytes is the
    // longest accepted.
    if (static_cast<std::size_t>(n) >= strText.size())
    {
        errno = ENAMETOOLONG;
        return -1;
    }
    strText.resize(static_cast<std::size_t>(n));
    strTarget = std::move(strText);
    return 0;
}
