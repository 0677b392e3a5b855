#include "framework/settings/CRegistry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// An exclusive lock on the lock file beside the settings file, waited for,
// held while the object lives.
class CStoreLock
{
public:
    explicit CStoreLock(const std::string& strFilePath)
    {
        std::string strLockPath = strFilePath + ".lock";
        m_fd = ::open(strLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0)
            return;
        while (::flock(m_fd, LOCK_EX) != 0)
        {
            if (errno != EINTR)
            {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~CStoreLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CStoreLock(const CStoreLock&) = delete;
    CStoreLock& operator=(const CStoreLock&) = delete;

    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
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
bool LoadTree(const std::string& strFilePath, CRegistryTree& tree)
{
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
    tree = CRegistryTree();
    return true;
}

// Replaces the file by the tree's text: a private temporary file in the same
// folder, flushed, renamed over the file, and the folder flushed. Holds the lock.
bool SaveTree(const std::string& strFilePath, const CRegistryTree& tree)
{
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

bool CRegistry::Read(const std::function<void(const CRegistryTree&)>& fnRead) const
{
    std::string strFilePath = GetFilePath();
    if (strFilePath.empty())
        return false;
    struct stat st;
    if (::stat(FolderOf(strFilePath).c_str(), &st) != 0)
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
    if (!LoadTree(strFilePath, tree))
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
    CRegistryTree tree;
    if (!lock.IsHeld() || !LoadTree(strFilePath, tree))
        return false;
    CRegistryTree before = tree;
    if (!fnChange(tree))
        return false;
    if (tree == before)
        return true;
    return SaveTree(strFilePath, tree);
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
    return path && Change(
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
