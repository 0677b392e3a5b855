#include "framework/file/CException.h"

#include "framework/core/AfxRes.h"
#include "framework/resource/AfxResource.h"

#include <string_view>

IMPLEMENT_DYNAMIC(CException, CObject)

namespace
{
constexpr std::size_t kMaxMessageChars = 255;

// The number of characters (code points) of UTF-8 text.
std::size_t CharacterCount(const std::string& str)
{
    std::size_t nChars = 0;
    for (unsigned char c : str)
    {
        if ((c & 0xC0) != 0x80)
            ++nChars;
    }
    return nChars;
}

// The byte offset at which the last nChars characters of UTF-8 text begin.
std::size_t TailStart(const std::string& str, std::size_t nChars)
{
    std::size_t i = str.size();
    while (i > 0 && nChars > 0)
    {
        --i;
        if ((static_cast<unsigned char>(str[i]) & 0xC0) != 0x80)
            --nChars;
    }
    return i;
}

// Cuts a UTF-8 text after nMaxChars characters, never inside one.
void CutToCharacters(std::string& str, std::size_t nMaxChars)
{
    if (const std::size_t nChars = CharacterCount(str); nChars > nMaxChars)
        str.resize(TailStart(str, nChars - nMaxChars));
}
} // namespace

bool CException::GetErrorMessage(std::string& strError) const
{
    strError.clear();
    return false;
}

std::string CException::FormatFileMessage(UINT nIDPrompt, const std::string& strFileName)
{
    std::string strName = strFileName.empty() ? AfxLoadString(AFX_IDS_UNNAMED_FILE) : strFileName;
    const std::string strPrompt = AfxLoadString(nIDPrompt);

    // A name too long for the message gives up its beginning, not the
    // message its words: "..." and the end of the path, where the file's own
    // name is.
    std::size_t nArguments = 0;
    for (std::size_t i = strPrompt.find("%1"); i != std::string::npos;
         i = strPrompt.find("%1", i + 2))
        ++nArguments;
    const std::size_t nWordChars = CharacterCount(strPrompt) - 2 * nArguments;
    constexpr std::string_view kEllipsis = "...";
    if (nArguments > 0 && nWordChars + nArguments * (kEllipsis.size() + 1) <= kMaxMessageChars)
    {
        const std::size_t nRoom = (kMaxMessageChars - nWordChars) / nArguments;
        if (CharacterCount(strName) > nRoom)
            strName = std::string(kEllipsis) +
                      strName.substr(TailStart(strName, nRoom - kEllipsis.size()));
    }

    std::string strText;
    for (std::size_t i = 0; i < strPrompt.size(); ++i)
    {
        if (strPrompt.compare(i, 2, "%1") == 0)
        {
            strText += strName;
            ++i;
        }
        else
            strText += strPrompt[i];
    }
    CutToCharacters(strText, kMaxMessageChars);
    return strText;
}
