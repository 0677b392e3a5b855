/*
 * Declares the COsCalls that reaches the system itself. It has no data members, so its objects are
 * interchangeable: descriptors, locks and the working directory belong to the process or the
 * kernel, and a failure's cause is in errno, to be read before another call changes it.
 */
#pragma once

#include "framework/file/COsCalls.h"

// The real operating-system calls. Interrupted calls are repeated here, so
// callers see EINTR never.
class CPosixOsCalls : public COsCalls
{
public:
    int Open(const char* pszPath, int nFlags, mode_t nMode) override;
    ssize_t Read(int fd, void* pBuf, size_t nCount) override;
    // May write fewer bytes than nCount, so the caller must continue from the returned count.
    ssize_t Write(int fd, const void* pBuf, size_t nCount) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Ftruncate(int fd, off_t nLength) override;
    int Fstat(int fd, struct stat* pStat) override;
    int Stat(const char* pszPath, struct stat* pStat) override;
    int Lstat(const char* pszPath, struct stat* pStat) override;
    int Statvfs(const char* pszPath, struct statvfs* pStat) override;
    int Fchmod(int fd, mode_t nMode) override;
    int Fchown(int fd, uid_t nOwner, gid_t nGroup) override;
    int Rename(const char* pszOld, const char* pszNew) override;
    int Unlink(const char* pszPath) override;
    int Flock(int fd, int nOperation) override;
    int Realpath(const char* pszPath, std::string& strResolved) override;
    int Access(const char* pszPath, int nMode) override;
    int Getcwd(std::string& strDir) override;
    // Writes at nOffset and leaves the descriptor's own position where it was; the count may be
    // short here too.
    ssize_t Pwrite(int fd, const void* pBuf, size_t nCount, off_t nOffset) override;
    ssize_t Flistxattr(int fd, char* pList, size_t nSize) override;
    ssize_t Fgetxattr(int fd, const char* pszName, void* pValue, size_t nSize) override;
    int Fsetxattr(int fd, const char* pszName, const void* pValue, size_t nSize,
                  int nFlags) override;
    int Fremovexattr(int fd, const char* pszName) override;
    int Mkdir(const char* pszPath, mode_t nMode) override;
    int Link(const char* pszOld, const char* pszNew) override;
    // Replaces the contents of names; the order is the directory's own, not sorted.
    int ReadDir(const char* pszPath, std::vector<std::string>& names) override;
    int Readlink(const char* pszPath, std::string& strTarget) override;
    int LinkOpenFile(int fd, const char* pszNewPath) override;
};
