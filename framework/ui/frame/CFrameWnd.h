#pragma once

#include "framework/core/AfxRes.h"
#include "framework/core/CMenu.h"
#include "framework/ui/window/CWnd.h"

#include <memory>
#include <string>
#include <vector>

class CCmdUI;
class CControlBar;
class CDocument;
class CView;
struct CCreateContext;

// A top-level window with a menu bar, bars along its edges and a view in the
// rest of its client area. It routes commands through its active view (and so
// the view's document and template), then itself, then the application.
//
// A frame deletes itself when its window is destroyed, also when LoadFrame
// fails after the window was made; nobody else deletes it.
class CFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CFrameWnd)

public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Loads the title (field 0 of string nIDResource), icon, menu and
    // accelerator table nIDResource and creates the window. False when the
    // menu is missing or the creation fails.
    virtual bool LoadFrame(UINT nIDResource,
                           UINT dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    // Sends the initial update to the views, makes the frame visible (the
    // main window takes the application's start-up show command, once) and
    // composes the title.
    virtual void InitialUpdateFrame(CDocument* pDoc, bool bMakeVisible);
    // Shows the frame with nCmdShow; -1 shows a hidden frame normally and
    // restores a minimised one.
    virtual void ActivateFrame(int nCmdShow = -1);

    // The title: "<document>[:<window number>] - <title text>" (FWS_PREFIXTITLE),
    // set only when it differs.
    virtual void OnUpdateFrameTitle(bool bAddToTitle);
    void UpdateFrameTitleForDocument(const std::string* pDocName);
    std::string GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& strTitle) { m_strTitle = strTitle; }

    virtual CView* GetActiveView() const;
    void SetActiveView(CView* pViewNew, bool bNotify = true);
    virtual CDocument* GetActiveDocument();

    // The message pane of the status bar.
    virtual void SetMessageText(const std::string& strText);
    virtual void SetMessageText(UINT nID);
    // The prompt of a command: its string (255 characters at most) up to the
    // first line feed; empty when there is none.
    virtual void GetMessageString(UINT nID, std::string& rMessage) const;
    // The bar that shows prompts (the status bar), or null.
    CWnd* GetMessageBar();

    // Bars. The bars register themselves while they exist.
    void EnableDocking(UINT dwDockStyle);
    UINT GetDockingStyle() const { return m_dwDockStyle; }
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, const CRect* lpRect = nullptr);
    void FloatControlBar(CControlBar* pBar, CPoint point);
    void ShowControlBar(CControlBar* pBar, bool bShow, bool bDelay);
    CControlBar* GetControlBar(UINT nID);
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    void RecalcLayout(bool bNotify = true);

    // The menu bar and the keys. OnInitMenuPopup updates every item of a
    // pop-up about to open (CCmdUI through the command route, disabling
    // commands without a handler); OnMenuSelect shows the highlighted item's
    // prompt; TranslateAccelerator sends the command of a key of the
    // accelerator table, unless its update disables it. nModifiers: the
    // CAcceleratorTable flags fShift, fControl and fAlt.
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, bool bSysMenu);
    void OnMenuSelect(UINT nItemID, UINT nFlags, CMenu* pMenu);
    void OnExitMenuLoop(bool bIsTrackPopupMenu);
    bool TranslateAccelerator(UINT nVirtKey, UINT nModifiers);
    // Whether the command's update leaves it enabled.
    bool IsCommandEnabled(UINT nID);

    // Routing: active view, this frame, the application.
    bool OnCmdMsg(UINT nID, UINT nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    CMenu* GetMenu() const override;

    // Handlers (public, so that derived maps can name them).
    int OnCreate(CREATESTRUCT* lpCreateStruct);
    void OnClose();
    void OnDestroy();
    bool OnQueryEndSession();
    void OnEndSession(bool bEnding);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    bool OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

    std::string m_strTitle; // the application part of the title
    int m_nWindow = -1;     // the frame's number among the frames of its document
    bool m_bAutoMenuEnable = true;

    CFrameWnd* AsFrameWnd() override;

protected:
    // The frame's widget is a main window, which holds the menu bar, the bars
    // and the view.
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParentWidget) override;
    void OnWidgetCreated() override;

    // Creates the view from the context (the child AFX_IDW_PANE_FIRST).
    virtual bool OnCreateClient(CREATESTRUCT* lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    CView* m_pViewActive = nullptr;
    std::unique_ptr<CMenu> m_pMenuDefault;
    struct Accel
    {
        UINT nFlags = 0;
        UINT nKey = 0;
        UINT nCmd = 0;
    };
    std::vector<Accel> m_accelTable;
    std::vector<CControlBar*> m_listControlBars;
    UINT m_dwDockStyle = 0;
    UINT m_nIDTracking = 0;
    UINT m_nIDLastMessage = 0;

    friend class CWnd;
};
