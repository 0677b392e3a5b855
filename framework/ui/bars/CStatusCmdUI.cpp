/*
 * Turns update requests into style bits and text of the pane at m_nIndex, which the bar's update
 * loop sets before each DoUpdate.
 */
#include "framework/ui/bars/CStatusCmdUI.h"

#include "framework/ui/bars/CStatusBar.h"

void CStatusCmdUI::Enable(bool bOn)
{
    int nIndex = static_cast<int>(m_nIndex);
    // Only the disabled bit changes, so a popped-out or stretching pane keeps its other styles.
    UINT nStyle = m_bar.GetPaneStyle(nIndex) & ~SBPS_DISABLED;
    if (!bOn)
        nStyle |= SBPS_DISABLED;
    m_bar.SetPaneStyle(nIndex, nStyle);
    m_bEnableChanged = true;
}

void CStatusCmdUI::SetCheck(int nCheck)
{
    int nIndex = static_cast<int>(m_nIndex);
    UINT nStyle = m_bar.GetPaneStyle(nIndex) & ~SBPS_POPOUT;
    if (nCheck != 0)
        nStyle |= SBPS_POPOUT;
    m_bar.SetPaneStyle(nIndex, nStyle);
}

void CStatusCmdUI::SetText(const std::string& strText)
{
    m_bar.SetPaneText(static_cast<int>(m_nIndex), strText);
}
