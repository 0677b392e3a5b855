/*
 * Saves a document into a new file of the recovery folder. AfxWriteRecoveryFile makes the folder,
 * reserves a free name by creating an empty file, then has the document save its copy to that
 * path. Each step that fails puts its reason in rstrFailure and ends the work. System calls go
 * through AfxGetOsCalls, except those that read the clock.
 */
#include "framework/doc/AfxRecovery.h"

#include "framework/core/CProgramNames.h"
#include "framework/doc/CDocument.h"
#include "framework/file/AfxPath.h"
#include "framework/file/CFileException.h"
#include "framework/file/COsCalls.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace
{
constexpr const char* kFilePrefix = "recovered-";
constexpr int kMaxNamesPerSecond = 1000;

// The file layer's words for a failed call on the file or folder.
std::string FailureText(const std::string& strPath, int nErrno)
{
    const CFileException fe(CFileException::OsErrorToException(nErrno), nErrno, strPath);
    std::string strText;
    if (!fe.GetErrorMessage(strText))
        strText = strPath;
    return strText;
}

// Makes the folder and every missing folder above it, each with mode 0700.
bool MakeFolder(const std::string& strFolder, std::string& rstrFailure)
{
    COsCalls& os = AfxGetOsCalls();
    // The search starts at 1 to skip the leading slash: "/a/b" gives "/a", then "/a/b" when no
    // slash is left.
    for (std::size_t nSlash = strFolder.find('/', 1);; nSlash = strFolder.find('/', nSlash + 1))
    {
        const std::string strPart = strFolder.substr(0, nSlash);
        struct stat st = {};
        // Stat comes first, so a folder that exists needs no right to create it. EEXIST covers one
        // that appeared between the two calls.
        if (os.Stat(strPart.c_str(), &st) != 0 && os.Mkdir(strPart.c_str(), S_IRWXU) != 0 &&
            errno != EEXIST)
        {
            rstrFailure = FailureText(strPart, errno);
            return false;
        }
        if (nSlash == std::string::npos)
            return true;
    }
}

std::string LocalTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    char szStamp[32] = {};
    // The stamp has no colons or slashes, so it can stand in a file name; without a usable time a
    // fixed word takes its place.
    if (::localtime_r(&now, &local) == nullptr ||
        std::strftime(szStamp, sizeof szStamp, "%Y-%m-%dT%H-%M-%S", &local) == 0)
        return "unknown-time";
    return szStamp;
}

// Takes a name no other file has, by creating it empty and exclusively.
std::optional<std::string> ReserveName(const std::string& strFolder, std::string& rstrFailure)
{
    COsCalls& os = AfxGetOsCalls();
    const std::string strStem = strFolder + "/" + kFilePrefix + LocalTimeStamp();
    const std::string& strSuffix = AfxGetProgramNames().strDocumentExt;
    // The first try has no number, the second ends in "-2", and the last in "-1000".
    for (int n = 1; n <= kMaxNamesPerSecond; ++n)
    {
        const std::string strPath =
            strStem + (n == 1 ? std::string() : "-" + std::to_string(n)) + strSuffix;
        // O_EXCL makes the check for a free name and its creation one step, so two processes
        // cannot get the same name.
        const int fd =
            os.Open(strPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            os.Close(fd);
            return strPath;
        }
        // Only a taken name is worth another try; other errors end the search.
        if (errno != EEXIST)
        {
            rstrFailure = FailureText(strPath, errno);
            return std::nullopt;
        }
    }
    rstrFailure = strStem + strSuffix + ": every name of this second is taken";
    return std::nullopt;
}
} // namespace

std::string AfxGetRecoveryFolder()
{
    const std::string strBase = AfxGetUserBaseFolder("XDG_STATE_HOME", ".local/state");
    // An empty base must stay empty, or the folder would land directly under the root.
    return strBase.empty() ? std::string() : strBase + "/" + AfxGetProgramNames().strName;
}

std::optional<std::string> AfxWriteRecoveryFile(CDocument& document, std::string& rstrFailure)
{
    const std::string strFolder = AfxGetRecoveryFolder();
    if (strFolder.empty())
    {
        rstrFailure = "no home folder";
        return std::nullopt;
    }
    if (!MakeFolder(strFolder, rstrFailure))
        return std::nullopt;
    std::optional<std::string> strPath = ReserveName(strFolder, rstrFailure);
    if (!strPath)
        return std::nullopt;
    // Here a value means failure: SaveCopy returns the reason, or nothing on success.
    if (std::optional<std::string> strFailure = document.SaveCopy(*strPath))
    {
        rstrFailure = *strFailure;
        // Removes the file that ReserveName created, so that a failed save leaves no empty
        // recovery file.
        AfxGetOsCalls().Unlink(strPath->c_str());
        return std::nullopt;
    }
    return strPath;
}
