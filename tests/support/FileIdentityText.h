#pragma once

#include <cstdio>
#include <string>
#include <sys/stat.h>

// What a command prints on its standard output.
inline std::string AfxCommandOutput(const std::string& strCommand)
{
    std::string strOut;
    if (FILE* pPipe = ::popen(strCommand.c_str(), "r"))
    {
        char buffer[512];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pPipe)) > 0;)
            strOut.append(buffer, n);
        ::pclose(pPipe);
    }
    return strOut;
}

// Everything of a file that a save must keep, as the tools print it.
inline std::string AfxFileIdentityText(const std::string& strPath)
{
    struct stat st
    {
    };
    if (::stat(strPath.c_str(), &st) != 0)
        return "missing";
    const std::string strQuoted = "'" + strPath + "'";
    std::string strAttributes =
        AfxCommandOutput("getfattr --absolute-names -d -m - -e hex " + strQuoted + " 2>&1");
    // The first line names the file.
    if (const std::size_t nLine = strAttributes.find('\n'); nLine != std::string::npos)
        strAttributes.erase(0, nLine + 1);
    return "owner " + std::to_string(st.st_uid) + " group " + std::to_string(st.st_gid) + " mode " +
           std::to_string(st.st_mode & 07777) + " links " + std::to_string(st.st_nlink) + "\n" +
           AfxCommandOutput("getfacl --omit-header --absolute-names -n " + strQuoted + " 2>&1") +
           strAttributes;
}
