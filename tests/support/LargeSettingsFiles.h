#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Settings files far beyond anything the program writes, in the store's text
// form, for the tests and the benchmark of the store.
namespace LargeSettingsFiles
{

inline const std::string kHeader = "Windows Registry Editor Version 5.00\n";

// One key nested nLevels deep under HKEY_CURRENT_USER ("k" at every level),
// holding the value "Deep"="end".
inline std::string DeepKey(std::size_t nLevels)
{
    std::string strText = kHeader + "\n[HKEY_CURRENT_USER";
    strText.reserve(strText.size() + 2 * nLevels + 32);
    for (std::size_t i = 0; i < nLevels; ++i)
        strText += "\\k";
    strText += "]\n\"Deep\"=\"end\"\n";
    return strText;
}

// nKeys sibling keys "Key<i>" under HKEY_CURRENT_USER\software\Many, each
// with the value "File1"="/home/me/<i>".
inline std::string ManyKeys(std::size_t nKeys)
{
    std::string strText = kHeader;
    for (std::size_t i = 0; i < nKeys; ++i)
    {
        const std::string strNumber = std::to_string(i);
        strText += "\n[HKEY_CURRENT_USER\\software\\Many\\Key" + strNumber +
                   "]\n\"File1\"=\"/home/me/" + strNumber + "\"\n";
    }
    return strText;
}

// One key, HKEY_CURRENT_USER\software\Many, with nValues values
// "Value<i>"=dword:<i>.
inline std::string ManyValues(std::size_t nValues)
{
    std::string strText = kHeader + "\n[HKEY_CURRENT_USER\\software\\Many]\n";
    char szLine[64];
    for (std::size_t i = 0; i < nValues; ++i)
    {
        std::snprintf(szLine, sizeof szLine, "\"Value%zu\"=dword:%08zx\n", i, i);
        strText += szLine;
    }
    return strText;
}

// HKEY_CURRENT_USER\software\Huge with one binary value "Data" of nBytes
// bytes (each byte i is i mod 256), in lines of 25 bytes that end with a
// backslash as exported files have them.
inline std::string HugeValue(std::size_t nBytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string strText = kHeader + "\n[HKEY_CURRENT_USER\\software\\Huge]\n\"Data\"=hex:";
    strText.reserve(strText.size() + 4 * nBytes + 16);
    for (std::size_t i = 0; i < nBytes; ++i)
    {
        if (i > 0)
            strText += (i % 25 == 0) ? ",\\\n  " : ",";
        strText += kDigits[(i % 256) >> 4];
        strText += kDigits[i % 16];
    }
    strText += "\n";
    return strText;
}

} // namespace LargeSettingsFiles
