#pragma once

#include "framework/file/CException.h"

#include <string>

// A failure of an archive: the wrong direction, or data that is not what the
// reader expects.
class CArchiveException : public CException
{
    DECLARE_DYNAMIC(CArchiveException)

public:
    enum Cause
    {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
    };

    explicit CArchiveException(int cause = none, const std::string& strArchiveName = std::string());

    // String AFX_IDP_ARCH_NONE + cause with "%1" replaced by the file name, or
    // by "an unnamed file" when there is none; at most 255 characters.
    bool GetErrorMessage(std::string& strError) const override;

    int m_cause;
    std::string m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause,
                                           const std::string& strArchiveName = std::string());
