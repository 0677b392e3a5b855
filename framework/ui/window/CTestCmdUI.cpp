/*
 * Stores an update handler's verdict, which CWnd::OnCommand reads before running a command.
 */
#include "framework/ui/window/CTestCmdUI.h"

void CTestCmdUI::Enable(bool bOn)
{
    m_bEnabled = bOn;
    m_bEnableChanged = true;
}
