#include "framework/settings/AfxRegistryFile.h"

#include "framework/file/AfxFollowLinks.h"
#include "framework/file/AfxPath.h"
#include "framework/file/AfxTempFile.h"
#include "framework/file/CFileIdentity.h"
#include "framework/file/COsCalls.h"
#include "framework/settings/CRegistry.h"

#include <algorithm>
#include <random>
#include <string_view>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace AfxRegistryFile
{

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
        std::string strParent = AfxGetFolder(strAt);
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
namespace
{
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
// refuses to replace one. A store that is a symbolic link stays one: the
// file it leads to is set aside, beside itself, and the next change writes
// a new one there.
void SetAside(const std::string& strStorePath)
{
    COsCalls& os = AfxGetOsCalls();
    const std::string strFilePath = StoreTarget(strStorePath);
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
} // namespace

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

namespace
{
// The temporary files' names: the settings file's name, ".tmp-", this
// process's id, "-" and sixteen hexadecimal digits of a number drawn from a
// generator seeded anew in each process (a forked child too), so that no two
// processes walk the same names, also when they share a folder across
// process-id spaces. A leftover must have exactly this form.
constexpr const char* kTempInfix = ".tmp-";
constexpr std::size_t kTempDigits = 16;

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

// Whether strName is that of a temporary file of the settings file named
// strBase: "<base>.tmp-<digits>-<sixteen hexadecimal digits>".
bool IsTempName(std::string_view strName, std::string_view strBase)
{
    if (!strName.starts_with(strBase) || !strName.substr(strBase.size()).starts_with(kTempInfix))
        return false;
    strName.remove_prefix(strBase.size() + std::string_view(kTempInfix).size());
    const std::size_t nDash = strName.find('-');
    if (nDash == 0 || nDash == std::string_view::npos || nDash > 10 ||
        strName.size() != nDash + 1 + kTempDigits)
        return false;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto isHex = [&](char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); };
    return std::all_of(strName.begin(), strName.begin() + nDash, isDigit) &&
           std::all_of(strName.begin() + nDash + 1, strName.end(), isHex);
}
} // namespace

// Removes the leftovers of interrupted writes beside the settings file: the
// files of its temporary files' exact name form that are provably a write's
// of this user (AfxTempFile: regular, marked, older than a minute and locked
// by no writer). Holds the store's lock.
void RemoveStaleTemporaries(const std::string& strFilePath)
{
    COsCalls& os = AfxGetOsCalls();
    const std::string strFolder = AfxGetFolder(strFilePath);
    const std::string strBase = AfxGetFileTitle(strFilePath);
    std::vector<std::string> names;
    if (os.ReadDir(strFolder.c_str(), names) != 0)
        return;
    for (const std::string& strName : names)
    {
        if (IsTempName(strName, strBase))
            AfxTempFile::RemoveIfLeftover(strFolder + "/" + strName);
    }
}

// The file that a write of the store replaces: a symbolic link (as dotfile
// managers make) is followed (AfxFollowLinks), also when it dangles, so the
// link stays; one that cannot be followed is the store's own name, whose
// read then fails.
std::string StoreTarget(std::string strPath)
{
    return AfxFollowLinks(strPath).strPath;
}

namespace
{
// Gives the new file fd what the file at strPath has besides its bytes:
// owner, group, mode and attributes, as far as this process may, keeping its
// mark. False when a file is there whose owner fd could not take: a file of
// another user is never replaced by one of this user's.
bool CopyIdentity(const std::string& strPath, int fd)
{
    COsCalls& os = AfxGetOsCalls();
    const int fdOld = os.Open(strPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    struct stat st;
    if (fdOld < 0)
    {
        // One that this user may not even read is checked by its status.
        return !(errno == EACCES && os.Lstat(strPath.c_str(), &st) == 0 &&
                 st.st_uid != ::geteuid());
    }
    CFileIdentity identity;
    bool bOwned = true;
    if (os.Fstat(fdOld, &st) == 0 && S_ISREG(st.st_mode))
    {
        if (identity.Read(fdOld, st))
            identity.ApplyTo(fd, AfxTempFile::Mark());
        struct stat stNew;
        bOwned = os.Fstat(fd, &stNew) == 0 && stNew.st_uid == st.st_uid;
    }
    os.Close(fdOld);
    return bOwned;
}
} // namespace

// Replaces the file by the tree's text: a private temporary file in the same
// folder (AfxTempFile: marked and locked before it has a name), given the
// file's identity, written, flushed, renamed over the file, then unmarked,
// and the folder flushed. A store that is a symbolic link keeps it: the file
// it leads to is replaced. Holds the store's lock.
SaveResult SaveTree(const std::string& strStorePath, const CRegistryTree& tree)
{
    COsCalls& os = AfxGetOsCalls();
    const std::string strFilePath = StoreTarget(strStorePath);
    std::string strText = tree.Format();
    // A file past the limit would be set aside at its next read, with all
    // it holds: the change is not written, and the file keeps what it has.
    if (strText.size() > CRegistry::kMaxFileSize)
        return SaveResult::Failed;
    std::string strTempPath;
    const int fd = AfxTempFile::Create(
        AfxGetFolder(strFilePath), [&](unsigned) { return TempName(strFilePath); }, 100, O_WRONLY,
        strTempPath);
    if (fd < 0)
        return SaveResult::Failed;
    if (!CopyIdentity(strFilePath, fd))
    {
        os.Close(fd);
        os.Unlink(strTempPath.c_str());
        return SaveResult::OtherOwner;
    }
    if (!WriteAll(fd, strText) || os.Fsync(fd) != 0 ||
        os.Rename(strTempPath.c_str(), strFilePath.c_str()) != 0)
    {
        os.Close(fd);
        os.Unlink(strTempPath.c_str());
        return SaveResult::Failed;
    }
    // Its bytes are on the disk already: a late close changes nothing.
    AfxTempFile::Unmark(fd);
    os.Close(fd);
    AfxTempFile::SyncFolder(AfxGetFolder(strFilePath));
    return SaveResult::Saved;
}

} // namespace AfxRegistryFile
