#include "framework/ui/main/CXbelRecentFiles.h"

#include "framework/core/CProgramNames.h"
#include "framework/file/AfxFollowLinks.h"
#include "framework/file/AfxStandardError.h"

#include <glib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
constexpr const char* kMimeType = "application/octet-stream";
constexpr const char* kXbelName = "recently-used.xbel";

struct BookmarkFileDeleter
{
    void operator()(GBookmarkFile* pFile) const { g_bookmark_file_free(pFile); }
};
struct GFreeDeleter
{
    void operator()(gchar* psz) const { g_free(psz); }
};
using BookmarkFilePtr = std::unique_ptr<GBookmarkFile, BookmarkFileDeleter>;
using GStringPtr = std::unique_ptr<gchar, GFreeDeleter>;

// The error a GLib call may set, freed with the object.
class CGError
{
public:
    CGError() = default;
    CGError(const CGError&) = delete;
    CGError& operator=(const CGError&) = delete;
    ~CGError()
    {
        if (m_pError != nullptr)
            g_error_free(m_pError);
    }
    GError** Out() { return &m_pError; }
    std::string Message() const
    {
        return m_pError != nullptr ? m_pError->message : "no reason given";
    }

private:
    GError* m_pError = nullptr;
};

class CFileDescriptor
{
public:
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    ~CFileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};
} // namespace

CXbelRecentFiles::CXbelRecentFiles(std::string strFileName, std::string strAppName,
                                   std::string strExec)
    : m_strFileName(std::move(strFileName)), m_strAppName(std::move(strAppName)),
      m_strExec(std::move(strExec))
{
}

std::string CXbelRecentFiles::DefaultFileName()
{
    // Read at each call rather than through g_get_user_data_dir(), which
    // keeps the first answer for the whole process.
    const char* pszDataHome = std::getenv("XDG_DATA_HOME");
    if (pszDataHome != nullptr && pszDataHome[0] == '/')
        return std::string(pszDataHome) + "/" + kXbelName;
    const char* pszHome = std::getenv("HOME");
    if (pszHome != nullptr && pszHome[0] == '/')
        return std::string(pszHome) + "/.local/share/" + kXbelName;
    return {};
}

void CXbelRecentFiles::Add(const std::string& strPathName)
{
    if (m_strFileName.empty())
        return;
    CGError uriError;
    const GStringPtr pszUri(g_filename_to_uri(strPathName.c_str(), nullptr, uriError.Out()));
    if (!pszUri)
    {
        Report(strPathName + " has no URI (" + uriError.Message() + ")");
        return;
    }
    const BookmarkFilePtr pBookmarks(g_bookmark_file_new());
    if (!Load(pBookmarks.get()))
        return;
    g_bookmark_file_add_application(pBookmarks.get(), pszUri.get(), m_strAppName.c_str(),
                                    m_strExec.c_str());
    g_bookmark_file_set_mime_type(pBookmarks.get(), pszUri.get(), kMimeType);
    Save(pBookmarks.get());
}

bool CXbelRecentFiles::Load(GBookmarkFile* pBookmarks)
{
    std::string strData;
    std::string strReason;
    const ReadResult eRead = ReadFile(strData, strReason);
    if (eRead == ReadResult::Refused)
    {
        Report(m_strFileName + " " + strReason);
        return false;
    }
    // An empty file holds no entry to lose; it is taken as a new one.
    if (eRead == ReadResult::Missing || strData.empty())
        return true;
    CGError parseError;
    if (!g_bookmark_file_load_from_data(pBookmarks, strData.data(), strData.size(),
                                        parseError.Out()))
    {
        Report(m_strFileName + " cannot be read (" + parseError.Message() + ")");
        return false;
    }
    return true;
}

void CXbelRecentFiles::Save(GBookmarkFile* pBookmarks)
{
    gsize nLength = 0;
    CGError formatError;
    const GStringPtr pszXml(g_bookmark_file_to_data(pBookmarks, &nLength, formatError.Out()));
    if (!pszXml)
    {
        Report(m_strFileName + " cannot be written (" + formatError.Message() + ")");
        return;
    }
    const std::string strTarget = WriteTarget();
    const GStringPtr pszFolder(g_path_get_dirname(strTarget.c_str()));
    if (!MayMakeIn(pszFolder.get()))
    {
        Report("the folder of " + m_strFileName + " belongs to another user");
        return;
    }
    if (g_mkdir_with_parents(pszFolder.get(), 0700) != 0)
    {
        Report("the folder of " + m_strFileName + " cannot be made (" + std::strerror(errno) + ")");
        return;
    }
    // The list tells which files the user worked on: readable by the user
    // alone, and replaced whole (a new file renamed over the old one).
    CGError writeError;
    if (!g_file_set_contents_full(strTarget.c_str(), pszXml.get(), static_cast<gssize>(nLength),
                                  G_FILE_SET_CONTENTS_CONSISTENT, 0600, writeError.Out()))
        Report(m_strFileName + " cannot be written (" + writeError.Message() + ")");
}

CXbelRecentFiles::ReadResult CXbelRecentFiles::ReadFile(std::string& strData,
                                                        std::string& strReason) const
{
    // Not blocking: a named pipe in its place must not hold up a save.
    const CFileDescriptor file(
        ::open(m_strFileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
    {
        if (errno == ENOENT)
            return ReadResult::Missing;
        strReason = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return ReadResult::Refused;
    }
    struct stat status = {};
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
    {
        strReason = "is no regular file";
        return ReadResult::Refused;
    }
    // Replaced, another user's list would become ours (run as root with
    // that user's HOME, say), and that user's programs could no longer read it.
    if (status.st_uid != ::geteuid())
    {
        strReason = "belongs to another user";
        return ReadResult::Refused;
    }
    if (status.st_size > kMaxFileSize)
    {
        strReason = "is too large";
        return ReadResult::Refused;
    }
    char buffer[65536];
    for (;;)
    {
        const ssize_t nRead = ::read(file.Get(), buffer, sizeof buffer);
        if (nRead == 0)
            return ReadResult::Read;
        if (nRead < 0)
        {
            if (errno == EINTR)
                continue;
            strReason = std::string("cannot be read (") + std::strerror(errno) + ")";
            return ReadResult::Refused;
        }
        strData.append(buffer, static_cast<std::size_t>(nRead));
        if (static_cast<std::int64_t>(strData.size()) > kMaxFileSize)
        {
            strReason = "is too large";
            return ReadResult::Refused;
        }
    }
}

bool CXbelRecentFiles::MayMakeIn(const std::string& strFolder)
{
    // Only root may write into other users' folders; it makes nothing there
    // that the user could not remove or read.
    if (::geteuid() != 0)
        return true;
    std::string strPath = strFolder;
    struct stat status = {};
    while (::stat(strPath.c_str(), &status) != 0)
    {
        const GStringPtr pszUp(g_path_get_dirname(strPath.c_str()));
        if (strPath == pszUp.get())
            return true;
        strPath = pszUp.get();
    }
    return status.st_uid == 0;
}

std::string CXbelRecentFiles::WriteTarget() const
{
    // A dangling link: the new file goes where it leads. One that cannot be
    // followed: the list's own name.
    return AfxFollowLinks(m_strFileName).strPath;
}

void CXbelRecentFiles::Report(const std::string& strWhat)
{
    // Once a run: a list that cannot be read stays so at every add.
    if (m_bReported)
        return;
    m_bReported = true;
    AfxSayOnStandardError(AfxGetProgramNames().strName + ": " + strWhat +
                          "; the desktop's recent files are left as they are");
}
