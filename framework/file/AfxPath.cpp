#include "framework/file/AfxPath.h"

#include "framework/file/COsCalls.h"

#include <utility>
#include <vector>

bool AfxFullPath(std::string& strFullPath, const std::string& strPath)
{
    if (strPath.empty() || strPath.find('\0') != std::string::npos)
        return false;
    std::string strAbsolute;
    if (strPath.front() != '/')
    {
        if (AfxGetOsCalls().Getcwd(strAbsolute) != 0 || strAbsolute.empty() ||
            strAbsolute.front() != '/')
            return false;
        strAbsolute += '/';
    }
    strAbsolute += strPath;

    std::vector<std::string> components;
    std::size_t nStart = 0;
    while (nStart <= strAbsolute.size())
    {
        std::size_t nEnd = strAbsolute.find('/', nStart);
        if (nEnd == std::string::npos)
            nEnd = strAbsolute.size();
        const std::string strComponent = strAbsolute.substr(nStart, nEnd - nStart);
        if (strComponent == "..")
        {
            if (!components.empty())
                components.pop_back();
        }
        else if (!strComponent.empty() && strComponent != ".")
            components.push_back(strComponent);
        nStart = nEnd + 1;
    }

    std::string strResult(1, '/');
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        if (i > 0)
            strResult += '/';
        strResult += components[i];
    }
    strFullPath = std::move(strResult);
    return true;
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
