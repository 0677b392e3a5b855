/*
 * Turns errno values into the causes that callers and messages work with, and raises exceptions
 * carrying both. The raw errno is kept beside the cause because several errnos share one.
 */
#include "framework/file/CFileException.h"

#include "framework/core/AfxRes.h"

#include <cerrno>

IMPLEMENT_DYNAMIC(CFileException, CException)

CFileException::CFileException(int cause, long lOsError, const std::string& strFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(strFileName)
{
}

int CFileException::LockErrorToException(long lOsError)
{
    // The general table has no case for EWOULDBLOCK, so without this test a held lock would end as
    // genericException.
    return lOsError == EWOULDBLOCK ? sharingViolation : OsErrorToException(lOsError);
}

int CFileException::OsErrorToException(long lOsError)
{
    switch (lOsError)
    {
    case 0:
        return none;
    // ENOENT alone cannot tell a missing folder from a missing file; CFile::Open checks the folder
    // itself and reports badPath.
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR:
    // Opening a socket, or a device without its driver: no regular file.
    case ENXIO:
    case ENODEV:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ENOTEMPTY:
    case EBUSY:
        return removeCurrentDir;
    case ESPIPE:
        return badSeek;
    case EIO:
        return hardIO;
    case ENOSPC:
    case EDQUOT:
        return diskFull;
    default:
        return genericException;
    }
}

void CFileException::ThrowOsError(long lOsError, const std::string& strFileName)
{
    throw CFileException(OsErrorToException(lOsError), lOsError, strFileName);
}

bool CFileException::GetErrorMessage(std::string& strError) const
{
    // Enum order selects the string: accessDenied is 5, giving AFX_IDP_FILE_NONE + 5, so inserting
    // a cause shifts every later message.
    strError = FormatFileMessage(static_cast<UINT>(AFX_IDP_FILE_NONE + m_cause), m_strFileName);
    return true;
}

void AfxThrowFileException(int cause, long lOsError, const std::string& strFileName)
{
    throw CFileException(cause, lOsError, strFileName);
}
