#pragma once

#include "framework/ui/bars/CStatusBar.h"
#include "framework/ui/bars/CToolBar.h"
#include "framework/ui/frame/CFrameWnd.h"

// The main window: the menu bar, a dockable tool bar at the top, a status
// bar with the message pane and the CAP, NUM and SCRL indicators, and the
// point view in the rest.
class CMainFrame : public CFrameWnd
{
protected: // created by the framework through the run-time class only
    CMainFrame();
    DECLARE_DYNCREATE(CMainFrame)

public:
    ~CMainFrame() override;
    bool PreCreateWindow(CREATESTRUCT& cs) override;

    // Creates the view (through the base), the tool bar and the status bar,
    // and docks the tool bar; -1 when any of them fails.
    int OnCreate(CREATESTRUCT* lpCreateStruct);

protected:
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

    DECLARE_MESSAGE_MAP()
};
