#pragma once

#include "framework/core/CService.h"

#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <vector>

// Every operating-system call that the file layer makes, so that tests can
// make a chosen call fail. Each operation behaves as the POSIX call of the
// same name: on failure it returns -1 (null for Realpath) and sets errno.
class COsCalls
{
public:
    // The kinds of call, for fault injection and call logs.
    enum class Call
    {
        Open,
        Read,
        Write,
        Fsync,
        Close,
        Ftruncate,
        Fstat,
        Stat,
        Lstat,
        Statvfs,
        Fchmod,
        Fchown,
        Rename,
        Unlink,
        Flock,
        Realpath,
        Access,
        Getcwd,
        Pwrite,
        Flistxattr,
        Fgetxattr,
        Fsetxattr,
        Fremovexattr,
        Mkdir,
        Link,
        ReadDir,
        Readlink,
        LinkOpenFile,
    };

    virtual ~COsCalls() = default;

    virtual int Open(const char* pszPath, int nFlags, mode_t nMode) = 0;
    virtual ssize_t Read(int fd, void* pBuf, size_t nCount) = 0;
    virtual ssize_t Write(int fd, const void* pBuf, size_t nCount) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Ftruncate(int fd, off_t nLength) = 0;
    virtual int Fstat(int fd, struct stat* pStat) = 0;
    virtual int Stat(const char* pszPath, struct stat* pStat) = 0;
    virtual int Lstat(const char* pszPath, struct stat* pStat) = 0;
    virtual int Statvfs(const char* pszPath, struct statvfs* pStat) = 0;
    virtual int Fchmod(int fd, mode_t nMode) = 0;
    virtual int Fchown(int fd, uid_t nOwner, gid_t nGroup) = 0;
    virtual int Rename(const char* pszOld, const char* pszNew) = 0;
    virtual int Unlink(const char* pszPath) = 0;
    virtual int Flock(int fd, int nOperation) = 0;
    // The canonical absolute path of an existing file, links resolved.
    virtual int Realpath(const char* pszPath, std::string& strResolved) = 0;
    // Whether this process (its effective ids) may access the file in nMode.
    virtual int Access(const char* pszPath, int nMode) = 0;
    virtual int Getcwd(std::string& strDir) = 0;
    virtual ssize_t Pwrite(int fd, const void* pBuf, size_t nCount, off_t nOffset) = 0;
    // Extended attributes of an open file; the access list is one of them.
    virtual ssize_t Flistxattr(int fd, char* pList, size_t nSize) = 0;
    virtual ssize_t Fgetxattr(int fd, const char* pszName, void* pValue, size_t nSize) = 0;
    virtual int Fsetxattr(int fd, const char* pszName, const void* pValue, size_t nSize,
                          int nFlags) = 0;
    virtual int Fremovexattr(int fd, const char* pszName) = 0;
    virtual int Mkdir(const char* pszPath, mode_t nMode) = 0;
    virtual int Link(const char* pszOld, const char* pszNew) = 0;
    // The names in the folder, "." and ".." left out.
    virtual int ReadDir(const char* pszPath, std::vector<std::string>& names) = 0;
    // The text of the symbolic link at pszPath.
    virtual int Readlink(const char* pszPath, std::string& strTarget) = 0;
    // Gives the open file fd, made without a name (O_TMPFILE), the name
    // pszNewPath, as linkat(2) through /proc/self/fd does; never replaces a
    // file of that name (EEXIST).
    virtual int LinkOpenFile(int fd, const char* pszNewPath) = 0;
};

// The calls in force for the whole process: the real ones unless a test has
// installed others (CServiceInstall<COsCalls>). Unlike the other seams these
// have a default, the system itself, which every program wants.
COsCalls& AfxGetOsCalls();
