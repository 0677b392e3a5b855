#pragma once

#include "framework/core/AfxTypes.h"

// Stand-ins for the start-up calls of the platform's component and control
// libraries. There is nothing to initialise on this platform; the calls keep
// their results and their flags so that start-up reads and behaves as usual.

// Initialises the component library for the user-interface thread; true on
// success (always, unless a test asked for a failure).
bool AfxOleInit();
// Makes the next AfxOleInit calls fail (for tests of the failure path).
void AfxOleSetInitFailsForTesting(bool bFails);

// Lets windows hold controls; nothing to do here.
void AfxEnableControlContainer();

// Whether the user, rather than another program, is in control of the
// application: cleared by the "dde", "Embedding" and "Automation" switches.
void AfxOleSetUserCtrl(bool bUserCtrl);
bool AfxOleGetUserCtrl();

inline constexpr UINT ICC_WIN95_CLASSES = 0x000000FF;

struct INITCOMMONCONTROLSEX
{
    UINT dwSize = 0;
    UINT dwICC = 0;
};

// Registers the common control classes; Qt's widgets need no registration,
// so this only reports success.
bool InitCommonControlsEx(const INITCOMMONCONTROLSEX* lpInitCtrls);
