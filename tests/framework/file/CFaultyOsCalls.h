/*
 * Stands between the file classes and the operating system so that a test can make a chosen call
 * go wrong. The constructor installs the object through AfxSetOsCalls; after that each override
 * counts its call in Next, directly or through Hit, and then either reports the planned errno with
 * -1 or forwards to CPosixOsCalls. Plans and counts are kept per kind of call, so a plan has to be
 * made before the call it names: a number already passed does not come again.
 */
#pragma once

#include "framework/file/CPosixOsCalls.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>

// The real calls, except those a test chose to fail: the n-th call of a kind
// (counted from installation, from 1) fails with a chosen errno, or, for a
// write, writes only part of its bytes. Installed process-wide while it
// lives.
class CFaultyOsCalls : public CPosixOsCalls
{
public:
    CFaultyOsCalls() { AfxSetOsCalls(this); }
    // Passes nullptr, not an object installed earlier, so keep only one instance alive at a time.
    ~CFaultyOsCalls() override { AfxSetOsCalls(nullptr); }
    // The installed pointer refers to this very object, so a copy would have counts and plans that
    // its own construction never installed.
    CFaultyOsCalls(const CFaultyOsCalls&) = delete;
    CFaultyOsCalls& operator=(const CFaultyOsCalls&) = delete;

    // Plans for different calls stand side by side; a second plan for the same kind and number
    // replaces the first. FailOn(Call::Write, 2, ENOSPC) lets write 1 through, fails write 2 and
    // lets write 3 through. An nErrno of 0 plans nothing, since Next uses 0 for success.
    void FailOn(Call eCall, int nNth, int nErrno) { m_failures[{eCall, nNth}] = nErrno; }
    // The n-th write writes one byte less than asked (at least none).
    void ShortWriteOn(int nNth) { m_nShortWrite = nNth; }
    // The n-th read reads at most nBytes, as a read that a signal cuts
    // short may.
    void ShortReadOn(int nNth, size_t nBytes)
    {
        // One short read can be planned at a time, and a number of 0 matches none because counting
        // starts at 1.
        m_nShortRead = nNth;
        m_nShortReadBytes = nBytes;
    }
    int CallCount(Call eCall) const
    {
        // A lookup with find leaves the map unchanged, which a const method requires; a kind not
        // yet called counts as 0.
        auto it = m_counts.find(eCall);
        return it == m_counts.end() ? 0 : it->second;
    }

    int Open(const char* pszPath, int nFlags, mode_t nMode) override
    {
        // On a planned failure the real call is not made, so a failed open creates or truncates
        // nothing. Most overrides below follow this pattern; Close is the exception.
        return Hit(Call::Open) ? -1 : CPosixOsCalls::Open(pszPath, nFlags, nMode);
    }
    ssize_t Read(int fd, void* pBuf, size_t nCount) override
    {
        if (Hit(Call::Read))
            return -1;
        // Hit has already counted this call, so CallCount gives its own number. The minimum keeps
        // a large limit from reading past the caller's buffer.
        if (CallCount(Call::Read) == m_nShortRead)
            return CPosixOsCalls::Read(fd, pBuf, std::min(nCount, m_nShortReadBytes));
        return CPosixOsCalls::Read(fd, pBuf, nCount);
    }
    ssize_t Write(int fd, const void* pBuf, size_t nCount) override
    {
        if (Hit(Call::Write))
            return -1;
        // Without the check for 0, nCount - 1 would wrap to the largest size_t. A write of 10
        // bytes passes on 9 and returns what the real call reports.
        if (CallCount(Call::Write) == m_nShortWrite && nCount > 0)
            return CPosixOsCalls::Write(fd, pBuf, nCount - 1);
        return CPosixOsCalls::Write(fd, pBuf, nCount);
    }
    int Fsync(int fd) override { return Hit(Call::Fsync) ? -1 : CPosixOsCalls::Fsync(fd); }
    int Close(int fd) override
    {
        // A failed close has released the descriptor all the same.
        const int nErrno = Next(Call::Close);
        // The real close runs even when a failure is planned, which is why Next is used instead of
        // Hit. errno is set afterwards, so the real call cannot overwrite it.
        const int nResult = CPosixOsCalls::Close(fd);
        if (nErrno != 0)
        {
            errno = nErrno;
            return -1;
        }
        return nResult;
    }
    int Ftruncate(int fd, off_t nLength) override
    {
        return Hit(Call::Ftruncate) ? -1 : CPosixOsCalls::Ftruncate(fd, nLength);
    }
    int Fstat(int fd, struct stat* pStat) override
    {
        return Hit(Call::Fstat) ? -1 : CPosixOsCalls::Fstat(fd, pStat);
    }
    int Stat(const char* pszPath, struct stat* pStat) override
    {
        return Hit(Call::Stat) ? -1 : CPosixOsCalls::Stat(pszPath, pStat);
    }
    int Lstat(const char* pszPath, struct stat* pStat) override
    {
        return Hit(Call::Lstat) ? -1 : CPosixOsCalls::Lstat(pszPath, pStat);
    }
    int Statvfs(const char* pszPath, struct statvfs* pStat) override
    {
        return Hit(Call::Statvfs) ? -1 : CPosixOsCalls::Statvfs(pszPath, pStat);
    }
    int Fchmod(int fd, mode_t nMode) override
    {
        return Hit(Call::Fchmod) ? -1 : CPosixOsCalls::Fchmod(fd, nMode);
    }
    int Fchown(int fd, uid_t nOwner, gid_t nGroup) override
    {
        return Hit(Call::Fchown) ? -1 : CPosixOsCalls::Fchown(fd, nOwner, nGroup);
    }
    int Rename(const char* pszOld, const char* pszNew) override
    {
        return Hit(Call::Rename) ? -1 : CPosixOsCalls::Rename(pszOld, pszNew);
    }
    int Unlink(const char* pszPath) override
    {
        return Hit(Call::Unlink) ? -1 : CPosixOsCalls::Unlink(pszPath);
    }
    int Flock(int fd, int nOperation) override
    {
        return Hit(Call::Flock) ? -1 : CPosixOsCalls::Flock(fd, nOperation);
    }
    int Realpath(const char* pszPath, std::string& strResolved) override
    {
        return Hit(Call::Realpath) ? -1 : CPosixOsCalls::Realpath(pszPath, strResolved);
    }
    int Access(const char* pszPath, int nMode) override
    {
        return Hit(Call::Access) ? -1 : CPosixOsCalls::Access(pszPath, nMode);
    }
    int Getcwd(std::string& strDir) override
    {
        return Hit(Call::Getcwd) ? -1 : CPosixOsCalls::Getcwd(strDir);
    }
    int Mkdir(const char* pszPath, mode_t nMode) override
    {
        return Hit(Call::Mkdir) ? -1 : CPosixOsCalls::Mkdir(pszPath, nMode);
    }
    int Link(const char* pszOld, const char* pszNew) override
    {
        return Hit(Call::Link) ? -1 : CPosixOsCalls::Link(pszOld, pszNew);
    }
    int ReadDir(const char* pszPath, std::vector<std::string>& names) override
    {
        return Hit(Call::ReadDir) ? -1 : CPosixOsCalls::ReadDir(pszPath, names);
    }

private:
    // Counts the call; the errno it is to fail with, or 0.
    int Next(Call eCall)
    {
        // A new entry starts at 0 and is raised before use, so the first call of a kind is number
        // 1.
        const int nNth = ++m_counts[eCall];
        auto it = m_failures.find({eCall, nNth});
        return it == m_failures.end() ? 0 : it->second;
    }
    bool Hit(Call eCall)
    {
        const int nErrno = Next(eCall);
        if (nErrno == 0)
            return false;
        errno = nErrno;
        return true;
    }

    // Keyed by kind and call number. Entries stay after use, but counts only rise, so each fires
    // at most once.
    std::map<std::pair<Call, int>, int> m_failures;
    std::map<Call, int> m_counts;
    int m_nShortWrite = 0;
    int m_nShortRead = 0;
    size_t m_nShortReadBytes = 0;
};
