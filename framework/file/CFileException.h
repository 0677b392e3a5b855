#pragma once

#include "framework/file/CException.h"

#include <string>

// A failed file operation: its cause, the system's error number (-1 when
// there was none) and the file's name as the caller gave it.
class CFileException : public CException
{
    DECLARE_DYNAMIC(CFileException)

public:
    enum Cause
    {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = none, long lOsError = -1,
                            const std::string& strFileName = std::string());

    // The cause of an errno value.
    static int OsErrorToException(long lOsError);
    // The cause of a sharing lock that flock(2) refused with lOsError: one
    // that another open holds (EWOULDBLOCK) is a sharing violation.
    static int LockErrorToException(long lOsError);
    // Raises the exception of an errno value.
    [[noreturn]] static void ThrowOsError(long lOsError,
                                          const std::string& strFileName = std::string());

    // String AFX_IDP_FILE_NONE + cause with "%1" replaced by the file name, or
    // by "an unnamed file" when there is none; at most 255 characters.
    bool GetErrorMessage(std::string& strError) const override;

    int m_cause;
    long m_lOsError;
    std::string m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, long lOsError = -1,
                                        const std::string& strFileName = std::string());
