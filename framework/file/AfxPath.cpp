#include "framework/file/AfxPath.h"

#include "framework/file/COsCalls.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <utility>
#include <vector>

bool AfxFullPath(std::string& strFullPath, const std::string& strPath)
{
    if (strPath.empty() || strPath.find('\0') != std::string::npos)
        return false;
    COsCalls& os = AfxGetOsCalls();
    std::string strAbsolute;
    if (strPath.front() != '/')
    {
        if (os.Getcwd(strAbsolute) != 0 || strAbsolute.empty() || strAbsolute.front() != '/')
            return false;
        strAbsolute += '/';
    }
    strAbsolute += strPath;

    // Repeated "/" and "." change nothing for the kernel either.
    std::vector<std::string> components;
    std::size_t nLastDotDot = std::string::npos;
    std::size_t nStart = 0;
    while (nStart <= strAbsolute.size())
    {
        std::size_t nEnd = strAbsolute.find('/', nStart);
        if (nEnd == std::string::npos)
            nEnd = strAbsolute.size();
        std::string strComponent = strAbsolute.substr(nStart, nEnd - nStart);
        if (strComponent == "..")
            nLastDotDot = components.size();
        if (!strComponent.empty() && strComponent != ".")
            components.push_back(std::move(strComponent));
        nStart = nEnd + 1;
    }
    // The components [nFrom, nTo) after strPrefix, one "/" between each.
    auto join = [&](std::string strResult, std::size_t nFrom, std::size_t nTo)
    {
        for (std::size_t i = nFrom; i < nTo; ++i)
        {
            if (!strResult.ends_with('/'))
                strResult += '/';
            strResult += components[i];
        }
        return strResult.empty() ? std::string(1, '/') : strResult;
    };
    const std::size_t nCount = components.size();

    // ".." goes up from where the folder before it really is, which after a
    // symbolic link is not the text before it: the part up to the last ".."
    // is resolved as the kernel resolves it. What follows has no ".." and
    // keeps its links, the last component's included. When that part cannot
    // be resolved (a folder in it is missing, so the kernel finds no file
    // there either), ".." takes away the component before it.
    std::string strResolved;
    if (nLastDotDot == std::string::npos)
        strFullPath = join(std::string(), 0, nCount);
    else if (os.Realpath(join(std::string(), 0, nLastDotDot + 1).c_str(), strResolved) == 0 &&
             strResolved.starts_with('/'))
        strFullPath = join(strResolved, nLastDotDot + 1, nCount);
    else
    {
        std::vector<std::string> folded;
        for (std::string& strComponent : components)
        {
            if (strComponent != "..")
                folded.push_back(std::move(strComponent));
            else if (!folded.empty())
                folded.pop_back();
        }
        components = std::move(folded);
        strFullPath = join(std::string(), 0, components.size());
    }
    return true;
}

std::string AfxUnquoteName(const std::string& strName)
{
    if (!strName.starts_with('"'))
        return strName;
    std::string strInner = strName.substr(1);
    if (const std::size_t nQuote = strInner.rfind('"'); nQuote != std::string::npos)
        strInner.erase(nQuote);
    return strInner;
}

bool AfxIsPathTooLong(const std::string& strPath)
{
    return strPath.size() >= PATH_MAX;
}

bool AfxComparePath(const std::string& strPath1, const std::string& strPath2)
{
    return strPath1 == strPath2;
}

std::string AfxGetFileTitle(const std::string& strPathName)
{
    const std::size_t nSlash = strPathName.rfind('/');
    return nSlash == std::string::npos ? strPathName : strPathName.substr(nSlash + 1);
}

std::string AfxGetFolder(const std::string& strPathName)
{
    const std::size_t nSlash = strPathName.rfind('/');
    if (nSlash == std::string::npos)
        return ".";
    if (nSlash == 0)
        return "/";
    return strPathName.substr(0, nSlash);
}

std::string AfxGetUserBaseFolder(const char* pszVariable, const char* pszHomeDefault)
{
    if (const char* pszValue = std::getenv(pszVariable); pszValue != nullptr && pszValue[0] == '/')
        return pszValue;
    const char* pszHome = std::getenv("HOME");
    std::string strHome = pszHome != nullptr ? pszHome : "";
    if (strHome.empty())
    {
        if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
            strHome = pw->pw_dir;
    }
    if (strHome.empty())
        return {};
    return strHome + "/" + pszHomeDefault;
}
