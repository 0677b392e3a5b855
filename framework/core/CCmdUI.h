#pragma once

#include "framework/core/AfxTypes.h"

#include <string>

class CCmdTarget;
class CMenu;
class CWnd;

// Whether an update leaves a command that no target handles disabled.
enum class AfxAutoDisable
{
    No,
    Yes,
};

// The update request for one user-interface item of a command: a menu item,
// a tool-bar button or a status-bar pane. Update handlers call its operations;
// this base class changes menu items, subclasses change other items.
class CCmdUI
{
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(bool bOn = true);
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(bool bOn = true);
    virtual void SetText(const std::string& strText);

    // Passes the update on to the next target of the route.
    void ContinueRouting() { m_bContinueRouting = true; }

    // Routes the update through pTarget; when no update handler set the
    // enabled state and eAutoDisable is Yes, enables the item exactly when some
    // target handles the command. Returns whether an update handler took it.
    bool DoUpdate(CCmdTarget* pTarget, AfxAutoDisable eAutoDisable);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr;    // the menu that holds the item, or null
    CMenu* m_pSubMenu = nullptr; // the pop-up that the item opens, or null
    CWnd* m_pOther = nullptr;    // the bar that holds the item, or null

    bool m_bEnableChanged = false;
    bool m_bContinueRouting = false;
};
