#include "framework/file/AfxTempFile.h"

#include "framework/core/CProgramNames.h"
#include "framework/file/COsCalls.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AfxTempFile
{
std::string Mark()
{
    return "user." + AfxGetProgramNames().strName + ".save-copy";
}

namespace
{
// Marks the new file (where the file system keeps no attributes it stays
// unmarked, and so is never taken for a leftover) and locks it: a file that
// cannot be locked is not used.
bool MarkAndLock(int fd)
{
    COsCalls& os = AfxGetOsCalls();
    const char cMark = '1';
    os.Fsetxattr(fd, Mark().c_str(), &cMark, sizeof cMark, 0);
    return os.Flock(fd, LOCK_EX | LOCK_NB) == 0;
}

int Fail(int fd, int nError)
{
    AfxGetOsCalls().Close(fd);
    errno = nError;
    return -1;
}

// Whether the open file fd, found at a leftover's name, is one: then it is
// locked by this process.
bool IsLeftover(int fd, struct stat& st)
{
    COsCalls& os = AfxGetOsCalls();
    if (os.Fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if (std::time(nullptr) - st.st_mtime < kStaleSeconds)
        return false;
    char cMark = 0;
    if (os.Fgetxattr(fd, Mark().c_str(), &cMark, sizeof cMark) < 0)
        return false;
    return os.Flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// A name beside strPath that nobody else uses.
std::string PrivateName(const std::string& strPath)
{
    std::random_device device;
    char szSuffix[64];
    std::snprintf(szSuffix, sizeof szSuffix, "-removing-%ld-%08x%08x",
                  static_cast<long>(::getpid()), device(), device());
    return strPath + "." + AfxGetProgramNames().strName + szSuffix;
}

bool IsSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Moves the file at strPrivate back to strPath without replacing a file that
// took that name meanwhile; where the name is taken, it stays where it is.
void PutBack(const std::string& strPrivate, const std::string& strPath)
{
    COsCalls& os = AfxGetOsCalls();
    if (os.Link(strPrivate.c_str(), strPath.c_str()) == 0)
    {
        os.Unlink(strPrivate.c_str());
        return;
    }
    struct stat st;
    if (errno != EEXIST && os.Lstat(strPath.c_str(), &st) != 0 && errno == ENOENT)
        os.Rename(strPrivate.c_str(), strPath.c_str());
}
} // namespace

int Create(const std::string& strFolder, const std::function<std::string(unsigned)>& fnName,
           unsigned nTries, int nAccess, std::string& strPath)
{
    COsCalls& os = AfxGetOsCalls();
    int fd = os.Open(strFolder.c_str(), O_TMPFILE | nAccess | O_CLOEXEC, 0600);
    // A file system (or a kernel) that makes no unnamed files: made named
    // below. Any other failure would be the named creation's too.
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return -1;
    if (fd >= 0)
    {
        if (!MarkAndLock(fd))
            return Fail(fd, errno);
        for (unsigned nTry = 0; nTry < nTries; ++nTry)
        {
            std::string strName = fnName(nTry);
            if (os.LinkOpenFile(fd, strName.c_str()) == 0)
            {
                strPath = std::move(strName);
                return fd;
            }
            if (errno != EEXIST)
                break;
        }
        // Without /proc the file cannot get a name: it is made named below.
        if (errno != ENOENT)
            return Fail(fd, errno);
        os.Close(fd);
    }
    for (unsigned nTry = 0; nTry < nTries; ++nTry)
    {
        std::string strName = fnName(nTry);
        fd = os.Open(strName.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | nAccess, 0600);
        if (fd >= 0)
        {
            if (!MarkAndLock(fd))
            {
                const int nError = errno;
                os.Unlink(strName.c_str());
                return Fail(fd, nError);
            }
            strPath = std::move(strName);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

void Unmark(int fd)
{
    AfxGetOsCalls().Fremovexattr(fd, Mark().c_str());
}

void SyncFolder(const std::string& strFolder)
{
    COsCalls& os = AfxGetOsCalls();
    const int fd = os.Open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return;
    os.Fsync(fd);
    os.Close(fd);
}

void RemoveIfLeftover(const std::string& strPath)
{
    COsCalls& os = AfxGetOsCalls();
    // Only a regular file of this user is opened at all (never a device).
    struct stat stName;
    if (os.Lstat(strPath.c_str(), &stName) != 0 || !S_ISREG(stName.st_mode) ||
        stName.st_uid != ::geteuid())
        return;
    const int nFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = os.Open(strPath.c_str(), O_RDONLY | nFlags, 0);
    if (fd < 0 && errno == EACCES)
        fd = os.Open(strPath.c_str(), O_WRONLY | nFlags, 0);
    if (fd < 0)
        return;
    struct stat stOpen;
    if (IsLeftover(fd, stOpen))
    {
        // The name may lead to another file by now: the file is taken away
        // from it first, and what was taken is checked again.
        const std::string strPrivate = PrivateName(strPath);
        struct stat stTaken;
        char cMark = 0;
        if (os.Lstat(strPrivate.c_str(), &stTaken) != 0 && errno == ENOENT &&
            os.Rename(strPath.c_str(), strPrivate.c_str()) == 0)
        {
            if (os.Lstat(strPrivate.c_str(), &stTaken) == 0 && IsSameFile(stTaken, stOpen) &&
                os.Fgetxattr(fd, Mark().c_str(), &cMark, sizeof cMark) >= 0)
                os.Unlink(strPrivate.c_str());
            else
                PutBack(strPrivate, strPath);
        }
    }
    os.Close(fd);
}
} // namespace AfxTempFile
