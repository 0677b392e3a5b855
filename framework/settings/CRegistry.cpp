#include "framework/settings/CRegistry.h"

#include "framework/file/CFileIdentity.h"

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

// Creates the folder and the missing ones above it, private to the user.
bool MakeFolders(const std::string& strFolder)
{
    struct stat st;
    if (::stat(strFolder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    std::string strParent = FolderOf(strFolder);
    if (strParent != strFolder && !MakeFolders(strParent))
        return false;
    return ::mkdir(strFolder.c_str(), 0700) == 0 || errno == EEXIST;
}

// The lock that a CRegistry::CBatch of this process holds, if any. A second
// lock of the same file from this process would wait for itself, since
// flock(2) locks belong to each open of the file.
struct HeldLock
{
    std::string strFilePath;
    int fd = -1;
};
HeldLock g_heldLock;

// An exclusive lock on the lock file beside the settings file, waited for;
// a descriptor, or -1.
int AcquireStoreLock(const std::string& strFilePath)
{
    std::string strLockPath = strFilePath + ".lock";
    int fd = ::open(strLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    while (::flock(fd, LOCK_EX) != 0)
    {
        if (errno != EINTR)
        {
            ::close(fd);
            return -1;
        }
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
            ::close(m_fd);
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
        ssize_t n = ::write(fd, strData.data() + nDone, strData.size() - nDone);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        nDone += static_cast<std::size_t>(n);
    }
    return true;
}

// Moves a file that cannot be parsed out of the way, under a name that no
// other file has.
void SetAside(const std::string& strFilePath)
{
    std::time_t now = std::time(nullptr);
    std::tm tmNow{};
    ::localtime_r(&now, &tmNow);
    char szTime[32];
    std::strftime(szTime, sizeof szTime, "%Y%m%dT%H%M%S", &tmNow);
    std::string strBase = strFilePath + ".damaged-" + szTime;
    for (int i = 0; i < 1000; ++i)
    {
        std::string strTarget = i == 0 ? strBase : strBase + "-" + std::to_string(i);
        if (::renameat2(AT_FDCWD, strFilePath.c_str(), AT_FDCWD, strTarget.c_str(),
                        RENAME_NOREPLACE) == 0)
            return;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            break;
        // The file system cannot refuse to replace: a hard link can.
        if (::link(strFilePath.c_str(), strTarget.c_str()) == 0)
        {
            ::unlink(strFilePath.c_str());
            return;
        }
        if (errno != EEXIST)
            break;
    }
    // Nowhere to keep it: the store still starts empty and the next change
    // replaces the damaged file.
}

// Reads the file into tree; a missing file is an empty tree. Holds the lock.
// bSetAside tells that the file could not be parsed and is gone now.
bool LoadTree(const std::string& strFilePath, CRegistryTree& tree, bool& bSetAside)
{
    bSetAside = false;
    int fd = ::open(strFilePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        if (errno != ENOENT)
            return false;
        tree = CRegistryTree();
        return true;
    }
    std::string strText;
    char buffer[8192];
    for (;;)
    {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        strText.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);

    std::optional<CRegistryTree> parsed = CRegistryTree::Parse(strText);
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

// Whether every later change of the file is sure to show in its status: its
// times were at least one file-time step older than tmBefore, a time taken
// before its status was, so any later write stamps it with later times.
bool IsSettled(const struct stat& st, const timespec& tmBefore)
{
    timespec tmLimit = tmBefore;
    tmLimit.tv_sec -= kFileTimeStepSeconds;
    return st.st_mtim < tmLimit && st.st_ctim < tmLimit;
}

timespec Now()
{
    timespec tm{};
    ::clock_gettime(CLOCK_REALTIME, &tm);
    return tm;
}

// The file that a write of the store replaces: a symbolic link (as dotfile
// managers make) is followed, also when it dangles, so the link stays.
std::string StoreTarget(std::string strPath)
{
    for (int nDepth = 0; nDepth < 40; ++nDepth)
    {
        struct stat st
        {
        };
        if (::lstat(strPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return strPath;
        std::string strLink(PATH_MAX, '\0');
        const ssize_t n = ::readlink(strPath.c_str(), strLink.data(), strLink.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= strLink.size())
            return strPath;
        strLink.resize(static_cast<std::size_t>(n));
        strPath = strLink.front() == '/' ? strLink : FolderOf(strPath) + "/" + strLink;
    }
    return strPath;
}

// Gives the new file fd what the file at strPath has besides its bytes:
// owner, group, mode and attributes, as far as this process may.
void CopyIdentity(const std::string& strPath, int fd)
{
    const int fdOld = ::open(strPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fdOld < 0)
        return;
    struct stat st
    {
    };
    CFileIdentity identity;
    if (::fstat(fdOld, &st) == 0 && S_ISREG(st.st_mode) && identity.Read(fdOld, st))
        identity.ApplyTo(fd);
    ::close(fdOld);
}

// Replaces the file by the tree's text: a private temporary file in the same
// folder, given the file's identity, flushed, renamed over the file, and the
// folder flushed. Holds the lock.
bool SaveTree(const std::string& strStorePath, const CRegistryTree& tree)
{
    const std::string strFilePath = StoreTarget(strStorePath);
    std::string strText = tree.Format();
    std::string strTempPath;
    int fd = -1;
    for (unsigned n = 0; n < 100 && fd < 0; ++n)
    {
        char szSuffix[40];
        std::snprintf(szSuffix, sizeof szSuffix, ".tmp-%ld-%u-%lx", static_cast<long>(::getpid()),
                      n, static_cast<unsigned long>(std::rand()));
        strTempPath = strFilePath + szSuffix;
        fd =
            ::open(strTempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    CopyIdentity(strFilePath, fd);

    bool bOk = WriteAll(fd, strText) && ::fsync(fd) == 0;
    bOk = (::close(fd) == 0) && bOk;
    if (!bOk || ::rename(strTempPath.c_str(), strFilePath.c_str()) != 0)
    {
        ::unlink(strTempPath.c_str());
        return false;
    }
    int fdFolder = ::open(FolderOf(strFilePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdFolder >= 0)
    {
        ::fsync(fdFolder);
        ::close(fdFolder);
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

void CRegistry::KeepSnapshot(const std::string& strFilePath, const struct stat& st,
                             const timespec& tmBefore, const CRegistryTree& tree) const
{
    if (!IsSettled(st, tmBefore))
    {
        m_pSnapshot.reset();
        return;
    }
    m_pSnapshot = std::make_shared<const Snapshot>(
        Snapshot{strFilePath, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, tree});
}

bool CRegistry::LoadAndKeep(const std::string& strFilePath, const struct stat* pStat,
                            const timespec& tmBefore, CRegistryTree& tree) const
{
    bool bSetAside = false;
    if (!LoadTree(strFilePath, tree, bSetAside))
        return false;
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
    std::string strFilePath = GetFilePath();
    if (strFilePath.empty())
        return false;
    // The file as last read, while it has not changed since.
    const timespec tmBefore = Now();
    struct stat stFile;
    const bool bStat = ::stat(strFilePath.c_str(), &stFile) == 0;
    if (bStat && IsSnapshotOf(strFilePath, stFile))
    {
        fnRead(m_pSnapshot->tree);
        return true;
    }
    struct stat st;
    if (!bStat && ::stat(FolderOf(strFilePath).c_str(), &st) != 0)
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
    std::string strFilePath = GetFilePath();
    if (strFilePath.empty() || !MakeFolders(FolderOf(strFilePath)))
        return false;
    CStoreLock lock(strFilePath);
    if (!lock.IsHeld())
        return false;
    const timespec tmBefore = Now();
    struct stat stFile;
    const bool bStat = ::stat(strFilePath.c_str(), &stFile) == 0;
    CRegistryTree tree;
    if (bStat && IsSnapshotOf(strFilePath, stFile))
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
    // The new file is too young to be trusted unread: read it again next time.
    m_pSnapshot.reset();
    return SaveTree(strFilePath, tree);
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
    m_bOwner = true;
}

CRegistry::CBatch::~CBatch()
{
    if (!m_bOwner)
        return;
    ::close(g_heldLock.fd);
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
    // A key that the unchanged file holds needs neither the lock nor a read.
    const std::string strFilePath = GetFilePath();
    struct stat st;
    if (m_pSnapshot != nullptr && !strFilePath.empty() && ::stat(strFilePath.c_str(), &st) == 0 &&
        IsSnapshotOf(strFilePath, st) && m_pSnapshot->tree.Find(*path) != nullptr)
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
                           return pKey != nullptr && pKey->subKeys.empty() && tree.Delete(*path);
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
            if (pKey != nullptr && pKey->subKeys.empty())
            {
                if (values.empty())
                    return tree.Delete(*path);
                // Made again in place: the same content as a new key, and a
                // file that already holds it stays as it is.
                pKey->strName = path->back();
                pKey->values.clear();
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
                    for (const CRegistryTree::Key& subKey : pKey->subKeys)
                        names->push_back(subKey.strName);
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
