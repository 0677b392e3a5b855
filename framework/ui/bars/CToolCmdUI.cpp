#include "framework/ui/bars/CToolCmdUI.h"

#include "framework/ui/bars/CToolBar.h"

void CToolCmdUI::Enable(bool bOn)
{
    int nIndex = static_cast<int>(m_nIndex);
    UINT nStyle = m_bar.GetButtonStyle(nIndex) & ~TBBS_DISABLED;
    if (!bOn)
        nStyle |= TBBS_DISABLED;
    m_bar.SetButtonStyle(nIndex, nStyle);
    m_bEnableChanged = true;
}

void CToolCmdUI::SetCheck(int nCheck)
{
    int nIndex = static_cast<int>(m_nIndex);
    UINT nStyle = m_bar.GetButtonStyle(nIndex) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
    if (nCheck == 1)
        nStyle |= TBBS_CHECKED;
    else if (nCheck == 2)
        nStyle |= TBBS_INDETERMINATE;
    m_bar.SetButtonStyle(nIndex, nStyle | TBBS_CHECKBOX);
}
