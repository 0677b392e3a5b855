#pragma once

#include "framework/core/AfxTypes.h"

#include <string>

// The few things the framework's non-window core asks of a user interface.
// The Qt layer implements it; tests put in their own.
class CUserInterface
{
public:
    virtual ~CUserInterface() = default;

    // Shows a modal message box over the main window, if any; returns the
    // button chosen (IDOK, IDYES, ...). nType holds MB_* type and icon bits.
    virtual int MessageBox(const std::string& strText, const std::string& strCaption,
                           UINT nType) = 0;

    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};

// The user interface in use; null until one is installed.
CUserInterface* AfxGetUserInterface();
void AfxSetUserInterface(CUserInterface* pUserInterface);
