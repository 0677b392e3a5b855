/*
 * Walks a chain of symbolic links one name at a time, until a name is no link, its status cannot
 * be taken, or the chain cannot be followed.
 */
#include "framework/file/AfxFollowLinks.h"

#include "framework/file/AfxPath.h"
#include "framework/file/COsCalls.h"

#include <cerrno>

namespace
{
constexpr int kMaxLinks = 40; // the kernel's limit
} // namespace

CLinkEnd AfxFollowLinks(const std::string& strPath)
{
    COsCalls& os = AfxGetOsCalls();
    CLinkEnd end;
    end.strPath = strPath;
    auto notFollowed = [&](int nError)
    {
        end.strPath = strPath;
        end.bFollowed = false;
        end.nError = nError;
        return end;
    };
    for (int nLinks = 0;; ++nLinks)
    {
        if (os.Lstat(end.strPath.c_str(), &end.st) != 0)
        {
            // bFollowed stays true here: the chain did lead to this name, even if nothing exists
            // there.
            end.nError = errno;
            return end;
        }
        if (!S_ISLNK(end.st.st_mode))
            return end;
        // Checked after Lstat, so 40 links ending at a file succeed, while a 41st link gives
        // ELOOP.
        if (nLinks == kMaxLinks)
            return notFollowed(ELOOP);
        std::string strText;
        if (os.Readlink(end.strPath.c_str(), strText) != 0)
            return notFollowed(errno);
        if (strText.empty())
            return notFollowed(ENOENT);
        // A link /a/b holding "c" leads to "/a/c", and one holding "/c" leads to "/c".
        const std::string strNext =
            strText.front() == '/' ? strText : AfxGetFolder(end.strPath) + "/" + strText;
        // Only a relative name without a current folder cannot be made full.
        errno = ENOENT;
        if (!AfxFullPath(end.strPath, strNext))
            return notFollowed(errno);
    }
}
