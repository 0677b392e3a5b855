/*
 * Records the handler's decision in m_bEnabled and touches no widget.
 */
#include "framework/ui/CTestCmdUI.h"

void CTestCmdUI::Enable(bool bOn)
{
    m_bEnabled = bOn;
    m_bEnableChanged = true;
}
