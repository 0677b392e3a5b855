#include "framework/file/CException.h"

#include "framework/core/AfxRes.h"
#include "framework/resource/AfxResource.h"

IMPLEMENT_DYNAMIC(CException, CObject)

namespace
{
constexpr std::size_t kMaxMessageChars = 255;

// Cuts a UTF-8 text after nMaxChars characters, never inside one.
void CutToCharacters(std::string& str, std::size_t nMaxChars)
{
    std::size_t nChars = 0;
    for (std::size_t i = 0; i < str.size(); ++i)
    {
        if ((static_cast<unsigned char>(str[i]) & 0xC0) == 0x80)
            continue; // a continuation byte
        if (nChars == nMaxChars)
        {
            str.resize(i);
            return;
        }
        ++nChars;
    }
}
} // namespace

bool CException::GetErrorMessage(std::string& strError) const
{
    strError.clear();
    return false;
}

std::string CException::FormatFileMessage(UINT nIDPrompt, const std::string& strFileName)
{
    const std::string strName =
        strFileName.empty() ? AfxLoadString(AFX_IDS_UNNAMED_FILE) : strFileName;
    const std::string strPrompt = AfxLoadString(nIDPrompt);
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
