/*
 * Answers the start-up calls from two process-wide flags, each of which keeps its value until its
 * setter is called again.
 */
#include "framework/app/AfxOle.h"

namespace
{
bool g_bOleInitFails = false;
bool g_bOleUserCtrl = true;
} // namespace

bool AfxOleInit()
{
    return !g_bOleInitFails;
}

void AfxOleSetInitFailsForTesting(bool bFails)
{
    g_bOleInitFails = bFails;
}

void AfxEnableControlContainer() {}

void AfxOleSetUserCtrl(bool bUserCtrl)
{
    g_bOleUserCtrl = bUserCtrl;
}

bool AfxOleGetUserCtrl()
{
    return g_bOleUserCtrl;
}

bool InitCommonControlsEx(const INITCOMMONCONTROLSEX* lpInitCtrls)
{
    // The caller must fill in dwSize first; a default-constructed structure holds 0 there and is
    // refused.
    return lpInitCtrls != nullptr && lpInitCtrls->dwSize == sizeof(INITCOMMONCONTROLSEX);
}
