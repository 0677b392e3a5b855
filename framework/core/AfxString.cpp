/*
 * Counts and cuts UTF-8 text by code points, so that a cut does not split a multi-byte sequence,
 * and fills in %1 in format strings.
 */
#include "framework/core/AfxString.h"

namespace
{
bool BeginsCharacter(char c)
{
    // Continuation bytes have the form 10xxxxxx: of the pair C3 A9 only C3 counts, as 0xA9 & 0xC0
    // is 0x80.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}
} // namespace

std::size_t AfxCharCount(std::string_view str)
{
    std::size_t nChars = 0;
    for (char c : str)
    {
        if (BeginsCharacter(c))
            ++nChars;
    }
    return nChars;
}

std::size_t AfxCharOffset(std::string_view str, std::size_t nChars)
{
    std::size_t nSeen = 0;
    for (std::size_t i = 0; i < str.size(); ++i)
    {
        if (BeginsCharacter(str[i]))
        {
            // Tested before counting: for the bytes 61 C3 A9 62 and nChars 2 the result is offset
            // 3.
            if (nSeen == nChars)
                return i;
            ++nSeen;
        }
    }
    return str.size();
}

std::string AfxLeftChars(std::string_view str, std::size_t nMaxChars)
{
    return std::string(str.substr(0, AfxCharOffset(str, nMaxChars)));
}

std::string AfxRightChars(std::string_view str, std::size_t nMaxChars)
{
    const std::size_t nChars = AfxCharCount(str);
    // Without this return the unsigned subtraction below could wrap.
    if (nChars <= nMaxChars)
        return std::string(str);
    return std::string(str.substr(AfxCharOffset(str, nChars - nMaxChars)));
}

std::string AfxFormatString1(std::string_view strFormat, std::string_view strArgument)
{
    constexpr std::string_view kArgument = "%1";
    std::string strText;
    std::size_t nFrom = 0;
    for (std::size_t i = strFormat.find(kArgument); i != std::string_view::npos;
         i = strFormat.find(kArgument, nFrom))
    {
        strText.append(strFormat.substr(nFrom, i - nFrom));
        strText.append(strArgument);
        // Continues behind the %1 in the format, so a %1 within the argument stays as it is.
        nFrom = i + kArgument.size();
    }
    strText.append(strFormat.substr(nFrom));
    return strText;
}
