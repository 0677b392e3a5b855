#pragma once

#include "framework/core/AfxTypes.h"
#include "framework/core/CObject.h"

#include <string>

// The root of the framework's exceptions. They are thrown by value and caught
// by reference; only the step that reports a failure turns one into words.
class CException : public CObject
{
    DECLARE_DYNAMIC(CException)

public:
    CException() = default;
    CException(const CException&) : CObject() {}
    CException& operator=(const CException&) { return *this; }
    ~CException() override = default;

    // The message for the user; false when this kind of failure has none.
    virtual bool GetErrorMessage(std::string& strError) const;

protected:
    // String nIDPrompt with every "%1" replaced by the file name, or by "an
    // unnamed file" when it is empty, at most 255 characters: a name that
    // would make it longer is shortened to "..." and its end.
    static std::string FormatFileMessage(UINT nIDPrompt, const std::string& strFileName);
};
