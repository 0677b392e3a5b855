#include "framework/settings/AfxRegistryLock.h"

#include "framework/file/AfxPath.h"
#include "framework/file/COsCalls.h"
#include "framework/settings/AfxRegistryFile.h"
#include "framework/settings/CRegistry.h"

#include <fcntl.h>
#include <sys/file.h>

#include <utility>

namespace
{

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

// An exclusive lock on the lock file beside the settings file, waited for;
// a descriptor, or -1. The lock file is opened without waiting for its kind:
// a pipe put in its place does not stop the store.
//
// Unlike the store file, the lock file is never followed through a link
// (AfxFollowLinks is not asked): it holds nothing of the user's, it is made
// where it is missing, and a link planted in its place would make this
// process create a file wherever the link points. It sits beside the
// store's own name, not beside where a link leads, since every process
// names the store alike.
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

} // namespace

unsigned long CurrentHold(const std::string& strFilePath)
{
    return g_heldLock.fd >= 0 && g_heldLock.strFilePath == strFilePath ? g_heldLock.nHold : 0;
}

CStoreLock::CStoreLock(const std::string& strFilePath)
{
    if (g_heldLock.fd >= 0 && g_heldLock.strFilePath == strFilePath)
        m_bBorrowed = true;
    else
        m_fd = AcquireStoreLock(strFilePath);
}

CStoreLock::~CStoreLock()
{
    if (m_fd >= 0)
        AfxGetOsCalls().Close(m_fd);
}

CRegistry::CBatch::CBatch(const CRegistry& registry)
{
    if (g_heldLock.fd >= 0)
        return; // an outer batch holds the lock
    std::string strFilePath = registry.GetFilePath();
    if (strFilePath.empty() || !AfxRegistryFile::MakeFolders(AfxGetFolder(strFilePath)))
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
