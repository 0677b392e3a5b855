/*
 * Holds the installed user interface as a plain pointer; replacing it deletes nothing.
 */
#include "framework/core/CUserInterface.h"

namespace
{
CUserInterface* g_pUserInterface = nullptr;
}

CUserInterface* AfxGetUserInterface()
{
    return g_pUserInterface;
}

void AfxSetUserInterface(CUserInterface* pUserInterface)
{
    g_pUserInterface = pUserInterface;
}
