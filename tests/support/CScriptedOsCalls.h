#pragma once

#include "framework/core/CServiceInstall.h"
#include "framework/file/CPosixOsCalls.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The real calls, recorded in order with the file each one concerns, and
// changed where a test says so: the n-th call of a kind (counted from
// installation, from 1) fails with an errno, or a write writes one byte less,
// or a read reads fewer bytes; or the process is killed with SIGKILL just
// before or just after the call with a given place in the whole sequence.
// Installed process-wide while it lives.
class CScriptedOsCalls : public CPosixOsCalls
{
public:
    // Begin fills in the kind, number, path and any planned errno, some overrides add flags or
    // mode, and End adds the outcome.
    struct Record
    {
        Call eCall;
        int nNth;            // of its kind, from 1
        std::string strPath; // the named file, or the file the descriptor is open on
        int nFlags = 0;      // open flags
        mode_t nMode = 0;    // open or chmod mode
        int nResult = 0;
        int nErrno = 0; // when it failed
        // Also true for a shortened read or write, so by itself it does not mean that the call
        // failed.
        bool bInjected = false;
    };

    // With BeforeCall the call has no effect on the disk; with AfterCall its effect is done but
    // the caller never sees the result.
    enum class KillPoint
    {
        BeforeCall,
        AfterCall,
    };

    // The scripted calls are in force from construction to their end.
    CScriptedOsCalls() : m_install(*this) {}
    CScriptedOsCalls(const CScriptedOsCalls&) = delete;
    CScriptedOsCalls& operator=(const CScriptedOsCalls&) = delete;

    void FailOn(Call eCall, int nNth, int nErrno) { m_failures[{eCall, nNth}] = nErrno; }
    // The n-th write writes one byte less than asked (at least none).
    void ShortWriteOn(int nNth) { m_nShortWrite = nNth; }
    void ShortPwriteOn(int nNth) { m_nShortPwrite = nNth; }
    // The n-th read reads at most nBytes, as a read that a signal cuts
    // short may.
    void ShortReadOn(int nNth, size_t nBytes)
    {
        m_nShortRead = nNth;
        m_nShortReadBytes = nBytes;
    }
    // Kills the process at the call with this place (from 1) among all calls.
    void KillAt(int nOrdinal, KillPoint ePoint)
    {
        m_nKillAt = nOrdinal;
        m_eKillPoint = ePoint;
    }
    // Runs before every call that opens or names a file (an open, a link of
    // an open file), with the path; a test can put something there.
    std::function<void(const std::string&)> m_fnBeforeOpen;
    // Runs before every call, with its kind and the file it concerns, as the
    // log records them.
    std::function<void(Call, const std::string&)> m_fnBeforeCall;

    const std::vector<Record>& Log() const { return m_log; }
    // Only the log is emptied, not m_counts. After five opens and a ClearLog, the next open is
    // still number 6 for FailOn, but has place 1 for KillAt, which goes by the length of the log.
    void ClearLog() { m_log.clear(); }
    // Includes calls that were made to fail and calls from before a ClearLog.
    int CallCount(Call eCall) const
    {
        auto it = m_counts.find(eCall);
        return it == m_counts.end() ? 0 : it->second;
    }

    int Open(const char* pszPath, int nFlags, mode_t nMode) override
    {
        if (m_fnBeforeOpen)
            m_fnBeforeOpen(pszPath);
        Record& r = Begin(Call::Open, pszPath);
        r.nFlags = nFlags;
        r.nMode = nMode;
        const int fd = r.bInjected ? -1 : CPosixOsCalls::Open(pszPath, nFlags, nMode);
        if (fd >= 0)
            m_paths[fd] = pszPath;
        return End(fd);
    }
    ssize_t Read(int fd, void* pBuf, size_t nCount) override
    {
        Record& r = Begin(Call::Read, PathOf(fd));
        if (r.bInjected)
            return End(-1);
        if (r.nNth == m_nShortRead)
        {
            r.bInjected = true; // errno stays 0: the read does not fail, it falls short
            nCount = std::min(nCount, m_nShortReadBytes);
        }
        return End(CPosixOsCalls::Read(fd, pBuf, nCount));
    }
    ssize_t Write(int fd, const void* pBuf, size_t nCount) override
    {
        Record& r = Begin(Call::Write, PathOf(fd));
        if (r.bInjected)
            return End(-1);
        if (r.nNth == m_nShortWrite && nCount > 0)
        {
            r.bInjected = true; // errno stays 0: the write does not fail, it falls short
            --nCount;
        }
        return End(CPosixOsCalls::Write(fd, pBuf, nCount));
    }
    int Fsync(int fd) override
    {
        const bool bFail = Begin(Call::Fsync, PathOf(fd)).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Fsync(fd));
    }
    int Close(int fd) override
    {
        // A failed close has released the descriptor all the same.
        const bool bFail = Begin(Call::Close, PathOf(fd)).bInjected;
        const int nResult = CPosixOsCalls::Close(fd);
        m_paths.erase(fd);
        return End(bFail ? -1 : nResult);
    }
    int Ftruncate(int fd, off_t nLength) override
    {
        const bool bFail = Begin(Call::Ftruncate, PathOf(fd)).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Ftruncate(fd, nLength));
    }
    int Fstat(int fd, struct stat* pStat) override
    {
        const bool bFail = Begin(Call::Fstat, PathOf(fd)).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Fstat(fd, pStat));
    }
    int Stat(const char* pszPath, struct stat* pStat) override
    {
        const bool bFail = Begin(Call::Stat, pszPath).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Stat(pszPath, pStat));
    }
    int Lstat(const char* pszPath, struct stat* pStat) override
    {
        const bool bFail = Begin(Call::Lstat, pszPath).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Lstat(pszPath, pStat));
    }
    int Statvfs(const char* pszPath, struct statvfs* pStat) override
    {
        const bool bFail = Begin(Call::Statvfs, pszPath).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Statvfs(pszPath, pStat));
    }
    int Fchmod(int fd, mode_t nMode) override
    {
        Record& r = Begin(Call::Fchmod, PathOf(fd));
        r.nMode = nMode;
        return End(r.bInjected ? -1 : CPosixOsCalls::Fchmod(fd, nMode));
    }
    int Fchown(int fd, uid_t nOwner, gid_t nGroup) override
    {
        const bool bFail = Begin(Call::Fchown, PathOf(fd)).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Fchown(fd, nOwner, nGroup));
    }
    int Rename(const char* pszOld, const char* pszNew) override
    {
        const bool bFail = Begin(Call::Rename, std::string(pszOld) + " -> " + pszNew).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Rename(pszOld, pszNew));
    }
    int Unlink(const char* pszPath) override
    {
        const bool bFail = Begin(Call::Unlink, pszPath).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Unlink(pszPath));
    }
    int Flock(int fd, int nOperation) override
    {
        const bool bFail = Begin(Call::Flock, PathOf(fd)).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Flock(fd, nOperation));
    }
    int Realpath(const char* pszPath, std::string& strResolved) override
    {
        const bool bFail = Begin(Call::Realpath, pszPath).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Realpath(pszPath, strResolved));
    }
    int Access(const char* pszPath, int nMode) override
    {
        const bool bFail = Begin(Call::Access, pszPath).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Access(pszPath, nMode));
    }
    int Getcwd(std::string& strDir) override
    {
        const bool bFail = Begin(Call::Getcwd, std::string()).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Getcwd(strDir));
    }
    ssize_t Pwrite(int fd, const void* pBuf, size_t nCount, off_t nOffset) override
    {
        Record& r = Begin(Call::Pwrite, PathOf(fd));
        if (r.bInjected)
            return End(-1);
        if (r.nNth == m_nShortPwrite && nCount > 0)
        {
            r.bInjected = true; // as for a short write: errno stays 0
            --nCount;
        }
        return End(CPosixOsCalls::Pwrite(fd, pBuf, nCount, nOffset));
    }
    ssize_t Flistxattr(int fd, char* pList, size_t nSize) override
    {
        const bool bFail = Begin(Call::Flistxattr, PathOf(fd)).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Flistxattr(fd, pList, nSize));
    }
    ssize_t Fgetxattr(int fd, const char* pszName, void* pValue, size_t nSize) override
    {
        const bool bFail = Begin(Call::Fgetxattr, PathOf(fd)).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Fgetxattr(fd, pszName, pValue, nSize));
    }
    int Fsetxattr(int fd, const char* pszName, const void* pValue, size_t nSize,
                  int nFlags) override
    {
        const bool bFail = Begin(Call::Fsetxattr, PathOf(fd)).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Fsetxattr(fd, pszName, pValue, nSize, nFlags));
    }
    int Fremovexattr(int fd, const char* pszName) override
    {
        const bool bFail = Begin(Call::Fremovexattr, PathOf(fd)).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Fremovexattr(fd, pszName));
    }
    int Mkdir(const char* pszPath, mode_t nMode) override
    {
        Record& r = Begin(Call::Mkdir, pszPath);
        r.nMode = nMode;
        return End(r.bInjected ? -1 : CPosixOsCalls::Mkdir(pszPath, nMode));
    }
    int Link(const char* pszOld, const char* pszNew) override
    {
        const bool bFail = Begin(Call::Link, pszOld).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Link(pszOld, pszNew));
    }
    int ReadDir(const char* pszPath, std::vector<std::string>& names) override
    {
        const bool bFail = Begin(Call::ReadDir, pszPath).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::ReadDir(pszPath, names));
    }
    int Readlink(const char* pszPath, std::string& strTarget) override
    {
        const bool bFail = Begin(Call::Readlink, pszPath).bInjected;
        return End(bFail ? -1 : CPosixOsCalls::Readlink(pszPath, strTarget));
    }
    int LinkOpenFile(int fd, const char* pszNewPath) override
    {
        if (m_fnBeforeOpen)
            m_fnBeforeOpen(pszNewPath);
        const bool bFail = Begin(Call::LinkOpenFile, pszNewPath).bInjected;
        const int nResult = bFail ? -1 : CPosixOsCalls::LinkOpenFile(fd, pszNewPath);
        if (nResult == 0)
            m_paths[fd] = pszNewPath; // the file has a name from now on
        return End(nResult);
    }

    // Gives the path just as it was passed to Open. A descriptor that did not come from Open here,
    // or is already closed, gets a text such as "fd 7".
    std::string PathOf(int fd) const
    {
        auto it = m_paths.find(fd);
        return it == m_paths.end() ? "fd " + std::to_string(fd) : it->second;
    }

private:
    Record& Begin(Call eCall, std::string strPath)
    {
        if (m_fnBeforeCall)
            m_fnBeforeCall(eCall, strPath);
        if (m_nKillAt == static_cast<int>(m_log.size()) + 1 &&
            m_eKillPoint == KillPoint::BeforeCall)
            std::raise(SIGKILL);
        Record r;
        r.eCall = eCall;
        r.nNth = ++m_counts[eCall];
        r.strPath = std::move(strPath);
        if (auto it = m_failures.find({eCall, r.nNth}); it != m_failures.end())
        {
            r.bInjected = true;
            r.nErrno = it->second;
        }
        m_log.push_back(std::move(r));
        return m_log.back();
    }
    template <class T> T End(T nResult)
    {
        Record& r = m_log.back();
        if (r.bInjected)
            errno = r.nErrno;
        else if (nResult < 0)
            r.nErrno = errno;
        r.nResult = static_cast<int>(nResult);
        if (m_nKillAt == static_cast<int>(m_log.size()) && m_eKillPoint == KillPoint::AfterCall)
            std::raise(SIGKILL);
        if (r.bInjected)
            errno = r.nErrno; // raise may have changed it
        return nResult;
    }

    std::vector<Record> m_log;
    std::map<std::pair<Call, int>, int> m_failures;
    std::map<Call, int> m_counts;
    std::map<int, std::string> m_paths;
    int m_nShortWrite = 0;
    int m_nShortPwrite = 0;
    int m_nShortRead = 0;
    size_t m_nShortReadBytes = 0;
    int m_nKillAt = 0;
    KillPoint m_eKillPoint = KillPoint::BeforeCall;
    CServiceInstall<COsCalls> m_install; // last: in force once the rest is made
};

// The name of a kind of call, for messages.
inline const char* AfxCallName(COsCalls::Call eCall)
{
    using Call = COsCalls::Call;
    switch (eCall)
    {
    case Call::Open:
        return "open";
    case Call::Read:
        return "read";
    case Call::Write:
        return "write";
    case Call::Fsync:
        return "fsync";
    case Call::Close:
        return "close";
    case Call::Ftruncate:
        return "ftruncate";
    case Call::Fstat:
        return "fstat";
    case Call::Stat:
        return "stat";
    case Call::Lstat:
        return "lstat";
    case Call::Statvfs:
        return "statvfs";
    case Call::Fchmod:
        return "fchmod";
    case Call::Fchown:
        return "fchown";
    case Call::Rename:
        return "rename";
    case Call::Unlink:
        return "unlink";
    case Call::Flock:
        return "flock";
    case Call::Realpath:
        return "realpath";
    case Call::Access:
        return "access";
    case Call::Getcwd:
        return "getcwd";
    case Call::Pwrite:
        return "pwrite";
    case Call::Flistxattr:
        return "flistxattr";
    case Call::Fgetxattr:
        return "fgetxattr";
    case Call::Fsetxattr:
        return "fsetxattr";
    case Call::Fremovexattr:
        return "fremovexattr";
    case Call::Mkdir:
        return "mkdir";
    case Call::Link:
        return "link";
    case Call::ReadDir:
        return "readdir";
    case Call::Readlink:
        return "readlink";
    case Call::LinkOpenFile:
        return "linkat";
    }
    return "?";
}
