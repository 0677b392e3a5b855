/*
 * Applies the state chosen by an update handler to the menu item at position m_nIndex, leaving
 * menus alone when m_pMenu is null. DoUpdate clears m_bEnableChanged, routes the request, and
 * decides the enabled state itself only if no Enable call set the flag.
 */
#include "framework/core/CCmdUI.h"

#include "framework/core/CCmdTarget.h"
#include "framework/core/CMenu.h"

void CCmdUI::Enable(bool bOn)
{
    if (m_pMenu != nullptr)
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
    m_bEnableChanged = true;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu != nullptr)
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck != 0 ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetRadio(bool bOn)
{
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(const std::string& strText)
{
    if (m_pMenu == nullptr)
        return;
    // ModifyMenu replaces the item's flags, so the grayed and checked bits are read first and
    // passed back in.
    UINT nState = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | (nState & (MF_GRAYED | MF_CHECKED)),
                        m_nID, strText);
}

bool CCmdUI::DoUpdate(CCmdTarget* pTarget, AfxAutoDisable eAutoDisable)
{
    m_bEnableChanged = false;
    bool bResult = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (eAutoDisable == AfxAutoDisable::Yes && !m_bEnableChanged)
    {
        AFX_CMDHANDLERINFO info;
        // Passing info makes this a query: the command is looked up, not run.
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return bResult;
}
