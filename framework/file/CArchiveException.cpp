/*
 * Carries an archive failure as a cause and a file name, and makes the message text only when
 * asked.
 */
#include "framework/file/CArchiveException.h"

#include "framework/core/AfxRes.h"

IMPLEMENT_DYNAMIC(CArchiveException, CException)

CArchiveException::CArchiveException(int cause, const std::string& strArchiveName)
    : m_cause(cause), m_strFileName(strArchiveName)
{
}

bool CArchiveException::GetErrorMessage(std::string& strError) const
{
    // The strings must follow the order of Cause: endOfFile is 3, so its text is AFX_IDP_ARCH_NONE
    // + 3.
    strError = FormatFileMessage(static_cast<UINT>(AFX_IDP_ARCH_NONE + m_cause), m_strFileName);
    return true;
}

void AfxThrowArchiveException(int cause, const std::string& strArchiveName)
{
    throw CArchiveException(cause, strArchiveName);
}
