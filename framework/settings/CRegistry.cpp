#include "framework/settings/CRegistry.h"

#include "framework/file/CFileIdentity.h"
#include "framework/file/COsCalls.h"

#include <algorithm>
#include <random>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace
{

constexpr const char* kRootKey = "HKEY_CURRENT_USER";

// The path of a key below HKEY_CURRENT_USER as tree components.
std::optional<std::vector<std::string>> TreePath(const std::string& strKey)
{
    std::optional<std::vector<std::string>> path = CRegistryTree::SplitPath(strKey);
    if (path)
        path->insert(path->begin(), kRootKey);
    return path;
}

std::string FolderOf(const std::string& strPath)
{
    std::size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos)
        return ".";
    return nSlash == 0 ? "/" : strPath.substr(0, nSlash);
}

std::string BaseNameOf(const std::string& strPath)
{
    std::size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

// Creates the folder and the missing ones above it, private to the user.
// The walk goes up through a list, not by recursion.
bool MakeFolders(const std::string& strFolder)
{
    COsCalls& os = AfxGetOsCalls();
    std::vector<std::string> missing;
    std::string strAt = strFolder;
    struct stat st;
    while (os.Stat(strAt.c_str(), &st) != 0)
    {
        if (errno != ENOENT)
            return false;
        missing.push_back(strAt);
        std::string strParent = FolderOf(strAt);
        if (strParent == strAt)
            return false;
        strAt = std::move(strParent);
    }
    if (!S_ISDIR(st.st_mode))
        return false;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    {
        if (os.Mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// The lock that a CRegistry::CBatch of this process holds, if any. A second
// lock of the same file from this process would wait for itself, since
// flock(2) locks belong to each open of the file.
struct HeldLock
{
    std::string strFilePath;
    int fd = -1;
    unsigned long nHold = 0; // which hold: a new number for each batch
};
HeldLock g_heldLock;
unsigned long g_nLastHold = 0;

// The batch hold of the store's lock that is in force for the file, or 0.
unsigned long CurrentHold(const std::string& strFilePath)
{
    return g_heldLock.fd >= 0 && g_heldLock.strFilePath == strFilePath ? g_heldLock.nHold : 0;
}

// An exclusive lock on the lock file beside the settings file, waited for;
// a descriptor, or -1. The lock file is opened without waiting for its kind:
// a pipe put in its place does not stop the store.
int AcquireStoreLock(const std::string& strFilePath)
{
    COsCalls& os = AfxGetOsCalls();
    std::string strLockPath = strFilePath + ".lock";
    int fd = os.Open(strLockPath.c_str(),
                     O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0)
        return -1;
    if (os.Flock(fd, LOCK_EX) != 0)
    {
        os.Close(fd);
        return -1;
    }
    return fd;
}

// The store's lock, held while the object lives, or borrowed from the batch
// that holds it already.
class CStoreLock
{
public:
    explicit CStoreLock(const std::string& strFilePath)
    {
        if (g_heldLock.fd >= 0 && g_heldLock.strFilePath == strFilePath)
            m_bBorrowed = true;
        else
            m_fd = AcquireStoreLock(strFilePath);
    }
    ~CStoreLock()
    {
        if (m_fd >= 0)
            AfxGetOsCalls().Close(m_fd);
    }
    CStoreLock(const CStoreLock&) = delete;
    CStoreLock& operator=(const CStoreLock&) = delete;

    bool IsHeld() const { return m_bBorrowed || m_fd >= 0; }

private:
    int m_fd = -1;
    bool m_bBorrowed = false;
};

bool WriteAll(int fd, const std::string& strData)
{
    std::size_t nDone = 0;
    while (nDone < strData.size())
    {
        ssize_t n = AfxGetOsCalls().Write(fd, strData.data() + nDone, strData.size() - nDone);
        if (n < 0)
            return false;
        nDone += static_cast<std::size_t>(n);
    }
    return true;
}

// Moves a file that cannot be parsed, or is too large to be a settings file,
// out of the way, under a name that no other file has: a new hard link
// refuses to replace one.
void SetAside(const std::string& strFilePath)
{
    COsCalls& os = AfxGetOsCalls();
    std::time_t now = std::time(nullptr);
    std::tm tmNow{};
    ::localtime_r(&now, &tmNow);
    char szTime[32];
    std::strftime(szTime, sizeof szTime, "%Y%m%dT%H%M%S", &tmNow);
    std::string strBase = strFilePath + ".damaged-" + szTime;
    for (int i = 0; i < 1000; ++i)
    {
        std::string strTarget = i == 0 ? strBase : strBase + "-" + std::to_string(i);
        if (os.Link(strFilePath.c_str(), strTarget.c_str()) == 0)
        {
            os.Unlink(strFilePath.c_str());
            return;
        }
        if (errno == EEXIST)
            continue;
        if (errno != EPERM && errno != EOPNOTSUPP)
            break;
        // A file system without hard links: a name that nothing holds, seen
        // under the store's lock, is renamed to.
        struct stat st;
        if (os.Lstat(strTarget.c_str(), &st) == 0)
            continue;
        if (errno == ENOENT)
            os.Rename(strFilePath.c_str(), strTarget.c_str());
        return;
    }
    // Nowhere to keep it: the store still starts empty and the next change
    // replaces the damaged file.
}

// Reads the file into tree; a missing file is an empty tree. Holds the lock.
// Only a regular file is read, and never waited for: anything else (a pipe,
// a device, a folder) is not opened when its status pSeen (taken a moment
// before, or null) shows it, the open does not wait for a pipe's writer, and
// the kind is checked again on the open file; such a file is neither read nor
// replaced. A file beyond the size limit is set aside like a damaged one.
// bSetAside tells that the file is gone now. A file that was there a moment
// ago and cannot be opened now is a failure, not an empty store, so that no
// change replaces what it held.
bool LoadTree(const std::string& strFilePath, const struct stat* pSeen, CRegistryTree& tree,
              bool& bSetAside)
{
    COsCalls& os = AfxGetOsCalls();
    bSetAside = false;
    if (pSeen != nullptr && !S_ISREG(pSeen->st_mode))
        return false;
    int fd = os.Open(strFilePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
    if (fd < 0)
    {
        if (errno != ENOENT || pSeen != nullptr)
            return false;
        tree = CRegistryTree();
        return true;
    }
    struct stat st;
    if (os.Fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        os.Close(fd);
        return false;
    }
    // Read up to one byte past the limit, so that a file that grows while
    // it is read is caught too.
    std::string strText;
    bool bTooLarge = st.st_size > static_cast<off_t>(CRegistry::kMaxFileSize);
    if (!bTooLarge)
    {
        strText.resize(
            std::min<std::size_t>(static_cast<std::size_t>(st.st_size), CRegistry::kMaxFileSize) +
            1);
        std::size_t nDone = 0;
        for (;;)
        {
            if (nDone == strText.size())
            {
                if (nDone > CRegistry::kMaxFileSize)
                    break;
                strText.resize(std::min(nDone * 2, CRegistry::kMaxFileSize + 1));
            }
            ssize_t n = os.Read(fd, strText.data() + nDone, strText.size() - nDone);
            if (n < 0)
            {
                os.Close(fd);
                return false;
            }
            if (n == 0)
                break;
            nDone += static_cast<std::size_t>(n);
        }
        strText.resize(nDone);
        bTooLarge = nDone > CRegistry::kMaxFileSize;
    }
    os.Close(fd);

    std::optional<CRegistryTree> parsed;
    if (!bTooLarge)
        parsed = CRegistryTree::Parse(strText);
    if (parsed)
    {
        tree = std::move(*parsed);
        return true;
    }
    SetAside(strFilePath);
    bSetAside = true;
    tree = CRegistryTree();
    return true;
}

// The coarsest step of file times on the file systems a settings folder may
// live on (FAT's is two seconds; ext4's and tmpfs's a clock tick).
constexpr long kFileTimeStepSeconds = 2;

bool operator<(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

timespec SecondsBefore(timespec tm, long nSeconds)
{
    tm.tv_sec -= nSeconds;
    return tm;
}

// Whether every later change of the file is sure to show in its status: its
// times were at least one file-time step older than tmBefore, a time taken
// before its status was, so any later write stamps it with later times.
bool IsSettled(const struct stat& st, const timespec& tmBefore)
{
    const timespec tmLimit = SecondsBefore(tmBefore, kFileTimeStepSeconds);
    return st.st_mtim < tmLimit && st.st_ctim < tmLimit;
}

timespec Now()
{
    timespec tm{};
    ::clock_gettime(CLOCK_REALTIME, &tm);
    return tm;
}

// The temporary files' names: the settings file's name, ".tmp-", this
// process's id and a number drawn from a generator seeded anew in each
// process (a forked child too), so that no two processes walk the same names,
// also when they share a folder across process-id spaces.
constexpr const char* kTempInfix = ".tmp-";

std::string TempName(const std::string& strFilePath)
{
    static pid_t s_seededIn = 0;
    static std::mt19937_64 s_random;
    const pid_t pid = ::getpid();
    if (s_seededIn != pid)
    {
        std::random_device device;
        s_random.seed((static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                      static_cast<std::uint64_t>(pid));
        s_seededIn = pid;
    }
    char szSuffix[48];
    std::snprintf(szSuffix, sizeof szSuffix, "%s%ld-%016llx", kTempInfix, static_cast<long>(pid),
                  static_cast<unsigned long long>(s_random()));
    return strFilePath + szSuffix;
}

// How old a temporary file must be before the store takes it for the
// leftover of an interrupted write.
constexpr long kStaleSeconds = 60;

// Removes the leftovers of interrupted writes beside the settings file: its
// temporary files that are regular files of this user, older than a minute
// and not locked by a writer (each writer locks its temporary file while it
// writes it). Holds the store's lock.
void RemoveStaleTemporaries(const std::string& strFilePath)
{
    COsCalls& os = AfxGetOsCalls();
    const std::string strFolder = FolderOf(strFilePath);
    const std::string strPrefix = BaseNameOf(strFilePath) + kTempInfix;
    std::vector<std::string> names;
    if (os.ReadDir(strFolder.c_str(), names) != 0)
        return;
    const timespec tmLimit = SecondsBefore(Now(), kStaleSeconds);
    for (const std::string& strName : names)
    {
        if (!strName.starts_with(strPrefix))
            continue;
        const std::string strPath = strFolder + "/" + strName;
        struct stat st;
        if (os.Lstat(strPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || !(st.st_mtim < tmLimit))
            continue;
        int fd = os.Open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0);
        if (fd < 0)
            continue;
        struct stat stOpen;
        if (os.Flock(fd, LOCK_EX | LOCK_NB) == 0 && os.Fstat(fd, &stOpen) == 0 &&
            stOpen.st_dev == st.st_dev && stOpen.st_ino == st.st_ino)
            os.Unlink(strPath.c_str());
        os.Close(fd);
    }
}

// The file that a write of the store replaces: a symbolic link (as dotfile
// managers make) is followed, also when it dangles, so the link stays.
std::string StoreTarget(std::string strPath)
{
    COsCalls& os = AfxGetOsCalls();
    for (int nDepth = 0; nDepth < 40; ++nDepth)
    {
        struct stat st;
        std::string strLink;
        if (os.Lstat(strPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) ||
            os.Readlink(strPath.c_str(), strLink) != 0 || strLink.empty())
            return strPath;
        strPath = strLink.front() == '/' ? strLink : FolderOf(strPath) + "/" + strLink;
    }
    return strPath;
}

// Gives the new file fd what the file at strPath has besides its bytes:
// owner, group, mode and attributes, as far as this process may.
void CopyIdentity(const std::string& strPath, int fd)
{
    COsCalls& os = AfxGetOsCalls();
    const int fdOld = os.Open(strPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fdOld < 0)
        return;
    struct stat st;
    CFileIdentity identity;
    if (os.Fstat(fdOld, &st) == 0 && S_ISREG(st.st_mode) && identity.Read(fdOld, st))
        identity.ApplyTo(fd);
    os.Close(fdOld);
}

// Replaces the file by the tree's text: a private temporary file in the same
// folder, given the file's identity, locked while it is written, flushed,
// renamed over the file, and the folder flushed. A store that is a symbolic
// link keeps it: the file it leads to is replaced. Holds the store's lock.
bool SaveTree(const std::string& strStorePath, const CRegistryTree& tree)
{
    COsCalls& os = AfxGetOsCalls();
    const std::string strFilePath = StoreTarget(strStorePath);
    std::string strText = tree.Format();
    std::string strTempPath;
    int fd = -1;
    for (unsigned n = 0; n < 100 && fd < 0; ++n)
    {
        strTempPath = TempName(strFilePath);
        fd = os.Open(strTempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    CopyIdentity(strFilePath, fd);

    bool bOk = os.Flock(fd, LOCK_EX | LOCK_NB) == 0 && WriteAll(fd, strText) && os.Fsync(fd) == 0;
    bOk = (os.Close(fd) == 0) && bOk;
    if (!bOk || os.Rename(strTempPath.c_str(), strFilePath.c_str()) != 0)
    {
        os.Unlink(strTempPath.c_str());
        return false;
    }
    int fdFolder = os.Open(FolderOf(strFilePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fdFolder >= 0)
    {
        os.Fsync(fdFolder);
        os.Close(fdFolder);
    }
    return true;
}

} // namespace

CRegistry::CRegistry(std::string strFilePath) : m_strFilePath(std::move(strFilePath)) {}

std::string CRegistry::GetUserFilePath()
{
    const char* pszConfig = std::getenv("XDG_CONFIG_HOME");
    std::string strConfig;
    if (pszConfig != nullptr && pszConfig[0] == '/')
    {
        strConfig = pszConfig;
    }
    else
    {
        const char* pszHome = std::getenv("HOME");
        std::string strHome = pszHome != nullptr ? pszHome : "";
        if (strHome.empty())
        {
            if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
                strHome = pw->pw_dir;
        }
        if (strHome.empty())
            return {};
        strConfig = strHome + "/.config";
    }
    return strConfig + "/dolmi/registry.reg";
}

std::string CRegistry::GetFilePath() const
{
    return m_strFilePath.empty() ? GetUserFilePath() : m_strFilePath;
}

bool CRegistry::IsSnapshotOf(const std::string& strFilePath, const struct stat& st) const
{
    return m_pSnapshot != nullptr && m_pSnapshot->strFilePath == strFilePath &&
           m_pSnapshot->dev == st.st_dev && m_pSnapshot->ino == st.st_ino &&
           m_pSnapshot->size == st.st_size && SameTime(m_pSnapshot->mtime, st.st_mtim) &&
           SameTime(m_pSnapshot->ctime, st.st_ctim);
}

bool CRegistry::IsTrusted(const std::string& strFilePath, const struct stat& st, Use eUse,
                          const timespec& tmNow) const
{
    if (!IsSnapshotOf(strFilePath, st))
        return false;
    // Nobody else has written the file while the lock has been held since
    // the snapshot was taken.
    if (m_pSnapshot->bSettled ||
        (m_pSnapshot->nHold != 0 && m_pSnapshot->nHold == CurrentHold(strFilePath)))
        return true;
    // A young file may have been rewritten since within the same time
    // step: a change must read it again, a read may take what was read
    // this moment ago.
    return eUse == Use::Read && SecondsBefore(tmNow, kFileTimeStepSeconds) < m_pSnapshot->tmRead;
}

void CRegistry::KeepSnapshot(const std::string& strFilePath, const struct stat& st,
                             const timespec& tmBefore, const CRegistryTree& tree) const
{
    m_pSnapshot = std::make_shared<const Snapshot>(
        Snapshot{strFilePath, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim,
                 IsSettled(st, tmBefore), tmBefore, CurrentHold(strFilePath), tree});
}

bool CRegistry::LoadAndKeep(const std::string& strFilePath, const struct stat* pStat,
                            const timespec& tmBefore, CRegistryTree& tree) const
{
    if (!m_bTidied)
    {
        m_bTidied = true;
        RemoveStaleTemporaries(StoreTarget(strFilePath));
    }
    bool bSetAside = false;
    if (!LoadTree(strFilePath, pStat, tree, bSetAside))
    {
        m_pSnapshot.reset();
        return false;
    }
    // The status was taken before the read, so the tree is never older than
    // the version it is kept for.
    if (pStat != nullptr && !bSetAside)
        KeepSnapshot(strFilePath, *pStat, tmBefore, tree);
    else
        m_pSnapshot.reset();
    return true;
}

bool CRegistry::Read(const std::function<void(const CRegistryTree&)>& fnRead) const
{
    COsCalls& os = AfxGetOsCalls();
    std::string strFilePath = GetFilePath();
    if (strFilePath.empty())
        return false;
    const timespec tmBefore = Now();
    struct stat stFile;
    const bool bStat = os.Stat(strFilePath.c_str(), &stFile) == 0;
    if (bStat && IsTrusted(strFilePath, stFile, Use::Read, tmBefore))
    {
        fnRead(m_pSnapshot->tree);
        return true;
    }
    struct stat st;
    if (!bStat && os.Stat(FolderOf(strFilePath).c_str(), &st) != 0)
    {
        // No folder yet: nothing has been stored.
        if (errno != ENOENT)
            return false;
        fnRead(CRegistryTree());
        return true;
    }
    // Without a lock (a folder this process may not write) the file is read
    // unlocked: writers replace it by renaming, so a read sees one whole version.
    CStoreLock lock(strFilePath);
    CRegistryTree tree;
    if (!LoadAndKeep(strFilePath, bStat ? &stFile : nullptr, tmBefore, tree))
        return false;
    fnRead(tree);
    return true;
}

bool CRegistry::Change(const std::function<bool(CRegistryTree&)>& fnChange)
{
    COsCalls& os = AfxGetOsCalls();
    std::string strFilePath = GetFilePath();
    if (strFilePath.empty() || !MakeFolders(FolderOf(strFilePath)))
        return false;
    CStoreLock lock(strFilePath);
    if (!lock.IsHeld())
        return false;
    const timespec tmBefore = Now();
    struct stat stFile;
    const bool bStat = os.Stat(strFilePath.c_str(), &stFile) == 0;
    CRegistryTree tree;
    if (bStat && IsTrusted(strFilePath, stFile, Use::Change, tmBefore))
    {
        tree = m_pSnapshot->tree;
    }
    else if (!LoadAndKeep(strFilePath, bStat ? &stFile : nullptr, tmBefore, tree))
    {
        return false;
    }
    CRegistryTree before = tree;
    if (!fnChange(tree))
        return false;
    if (tree == before)
        return true;
    m_pSnapshot.reset();
    if (!SaveTree(strFilePath, tree))
        return false;
    // Still under the lock, the file in place is the one just written; being
    // new, it is never trusted by a change unread.
    const timespec tmAfter = Now();
    if (os.Stat(strFilePath.c_str(), &stFile) == 0)
        KeepSnapshot(strFilePath, stFile, tmAfter, tree);
    return true;
}

CRegistry::CBatch::CBatch(const CRegistry& registry)
{
    if (g_heldLock.fd >= 0)
        return; // an outer batch holds the lock
    std::string strFilePath = registry.GetFilePath();
    if (strFilePath.empty() || !MakeFolders(FolderOf(strFilePath)))
        return;
    const int fd = AcquireStoreLock(strFilePath);
    if (fd < 0)
        return;
    g_heldLock.strFilePath = std::move(strFilePath);
    g_heldLock.fd = fd;
    g_heldLock.nHold = ++g_nLastHold;
    m_bOwner = true;
}

CRegistry::CBatch::~CBatch()
{
    if (!m_bOwner)
        return;
    AfxGetOsCalls().Close(g_heldLock.fd);
    g_heldLock = HeldLock();
}

bool CRegistry::OpenKey(const std::string& strKey) const
{
    std::optional<std::vector<std::string>> path = TreePath(strKey);
    bool bFound = false;
    return path && Read([&](const CRegistryTree& tree) { bFound = tree.Find(*path) != nullptr; }) &&
           bFound;
}

bool CRegistry::CreateKey(const std::string& strKey)
{
    std::optional<std::vector<std::string>> path = TreePath(strKey);
    if (!path)
        return false;
    // A key that the file holds as it was just read needs neither the lock
    // nor a read.
    const std::string strFilePath = GetFilePath();
    struct stat st;
    if (m_pSnapshot != nullptr && !strFilePath.empty() &&
        AfxGetOsCalls().Stat(strFilePath.c_str(), &st) == 0 &&
        IsTrusted(strFilePath, st, Use::Read, Now()) && m_pSnapshot->tree.Find(*path) != nullptr)
        return true;
    return Change(
        [&](CRegistryTree& tree)
        {
            tree.Create(*path);
            return true;
        });
}

std::optional<CRegistry::Value> CRegistry::QueryValue(const std::string& strKey,
                                                      const std::string& strName) const
{
    std::optional<std::vector<std::string>> path = TreePath(strKey);
    std::optional<Value> result;
    if (path)
    {
        Read(
            [&](const CRegistryTree& tree)
            {
                const CRegistryTree::Key* pKey = tree.Find(*path);
                const Value* pValue = pKey != nullptr ? pKey->FindValue(strName) : nullptr;
                if (pValue != nullptr)
                    result = *pValue;
            });
    }
    return result;
}

bool CRegistry::SetValue(const std::string& strKey, const std::string& strName, const Value& value)
{
    std::optional<std::vector<std::string>> path = TreePath(strKey);
    if (!path || !CRegistryTree::IsValidValueName(strName))
        return false;
    return Change(
        [&](CRegistryTree& tree)
        {
            CRegistryTree::Key* pKey = tree.Find(*path);
            if (pKey == nullptr)
                return false;
            pKey->SetValue(strName, value);
            return true;
        });
}

bool CRegistry::DeleteValue(const std::string& strKey, const std::string& strName)
{
    std::optional<std::vector<std::string>> path = TreePath(strKey);
    return path && Change(
                       [&](CRegistryTree& tree)
                       {
                           CRegistryTree::Key* pKey = tree.Find(*path);
                           return pKey != nullptr && pKey->DeleteValue(strName);
                       });
}

bool CRegistry::DeleteKey(const std::string& strKey)
{
    std::optional<std::vector<std::string>> path = TreePath(strKey);
    return path && Change(
                       [&](CRegistryTree& tree)
                       {
                           const CRegistryTree::Key* pKey = tree.Find(*path);
                           return pKey != nullptr && pKey->GetSubKeys().empty() &&
                                  tree.Delete(*path);
                       });
}

bool CRegistry::ReplaceKey(const std::string& strKey,
                           const std::vector<std::pair<std::string, Value>>& values)
{
    std::optional<std::vector<std::string>> path = TreePath(strKey);
    if (!path || path->size() < 2)
        return false;
    for (const auto& [strName, value] : values)
    {
        if (!CRegistryTree::IsValidValueName(strName))
            return false;
    }
    return Change(
        [&](CRegistryTree& tree)
        {
            tree.Create(std::vector<std::string>(path->begin(), path->end() - 1));
            CRegistryTree::Key* pKey = tree.Find(*path);
            if (pKey != nullptr && pKey->GetSubKeys().empty())
            {
                if (values.empty())
                    return tree.Delete(*path);
                // Made again in place: the same content as a new key, and a
                // file that already holds it stays as it is.
                pKey->SetName(path->back());
                pKey->ClearValues();
            }
            if (values.empty())
                return true;
            CRegistryTree::Key& key = pKey != nullptr ? *pKey : tree.Create(*path);
            for (const auto& [strName, value] : values)
                key.SetValue(strName, value);
            return true;
        });
}

bool CRegistry::DeleteKeyTree(const std::string& strKey)
{
    std::optional<std::vector<std::string>> path = TreePath(strKey);
    return path && Change([&](CRegistryTree& tree) { return tree.Delete(*path); });
}

std::optional<std::vector<std::string>> CRegistry::EnumSubKeys(const std::string& strKey) const
{
    std::optional<std::vector<std::string>> path = TreePath(strKey);
    std::optional<std::vector<std::string>> names;
    if (path)
    {
        Read(
            [&](const CRegistryTree& tree)
            {
                if (const CRegistryTree::Key* pKey = tree.Find(*path))
                {
                    names.emplace();
                    for (const CRegistryTree::Key& subKey : pKey->GetSubKeys())
                        names->push_back(subKey.GetName());
                }
            });
    }
    return names;
}

bool CRegistry::HasSubKeys(const std::string& strKey) const
{
    std::optional<std::vector<std::string>> names = EnumSubKeys(strKey);
    return names && !names->empty();
}

CRegistry::Value CRegistry::MakeString(const std::string& strText)
{
    Value value{REG_SZ, std::vector<unsigned char>(strText.begin(), strText.end())};
    value.data.push_back(0);
    return value;
}

CRegistry::Value CRegistry::MakeDword(UINT nValue)
{
    Value value{REG_DWORD, {}};
    for (int i = 0; i < 4; ++i)
        value.data.push_back(static_cast<unsigned char>(nValue >> (8 * i)));
    return value;
}
