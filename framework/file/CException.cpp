#include "framework/file/CException.h"

#include "framework/core/AfxRes.h"
#include "framework/core/AfxString.h"
#include "framework/resource/AfxResource.h"

#include <string_view>

IMPLEMENT_DYNAMIC(CException, CObject)

namespace
{
constexpr std::size_t kMaxMessageChars = 255;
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
    const std::size_t nWordChars = AfxCharCount(strPrompt) - 2 * nArguments;
    constexpr std::string_view kEllipsis = "...";
    if (nArguments > 0 && nWordChars + nArguments * (kEllipsis.size() + 1) <= kMaxMessageChars)
    {
        const std::size_t nRoom = (kMaxMessageChars - nWordChars) / nArguments;
        if (AfxCharCount(strName) > nRoom)
            strName = std::string(kEllipsis) + AfxRightChars(strName, nRoom - kEllipsis.size());
    }
    return AfxLeftChars(AfxFormatString1(strPrompt, strName), kMaxMessageChars);
}
