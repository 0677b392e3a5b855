#include "framework/ui/frame/CFrameWnd.h"

#include "framework/app/CWinApp.h"
#include "framework/core/AfxString.h"
#include "framework/core/AfxVerify.h"
#include "framework/core/CCmdUI.h"
#include "framework/doc/CCreateContext.h"
#include "framework/doc/CDocument.h"
#include "framework/resource/AfxKeys.h"
#include "framework/resource/AfxResource.h"
#include "framework/ui/base/AfxAccessibilityState.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/base/CLockKeys.h"
#include "framework/ui/frame/AfxMenuBar.h"
#include "framework/ui/frame/CControlBar.h"
#include "framework/ui/frame/CFrameWidget.h"
#include "framework/ui/frame/CView.h"
#include "framework/ui/window/CWndImpl.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_QUERYENDSESSION()
ON_WM_ENDSESSION()
ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CFrameWnd::OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CFrameWnd::OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
END_MESSAGE_MAP()

namespace
{

constexpr UINT FVIRTKEY = CAcceleratorTable::fVirtKey;
constexpr UINT FSHIFT = CAcceleratorTable::fShift;
constexpr UINT FCONTROL = CAcceleratorTable::fControl;
constexpr UINT FALT = CAcceleratorTable::fAlt;

// Items of a menu with these identifiers are updated before the menu opens;
// from 0xF000 on they are system commands.
constexpr UINT kFirstSystemCommand = 0xF000;
constexpr UINT kLastSystemPrompt = 0xF1EF;
constexpr UINT kMaxPromptLength = 255;
constexpr UINT kMenuClosed = 0xFFFF;

bool BarIsVisible(CControlBar* pBar)
{
    return (pBar->GetStyle() & WS_VISIBLE) != 0;
}

} // namespace

// CFrameWnd

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

CFrameWnd* CFrameWnd::AsFrameWnd()
{
    return this;
}

QWidget* CFrameWnd::CreateWidget(const CREATESTRUCT& cs, QWidget* pParentWidget)
{
    (void)pParentWidget;
    auto* pMain = new CFrameWidget(this);
    if (cs.cx > 0 && cs.cy > 0)
        pMain->resize(cs.cx, cs.cy);
    else if (QScreen* pScreen = QGuiApplication::primaryScreen())
    {
        // No size asked for: the system's choice, three quarters of the screen.
        pMain->resize(pScreen->availableGeometry().size() * 3 / 4);
    }
    return pMain;
}

void CFrameWnd::OnWidgetCreated()
{
    AfxBuildMenuBar(*this);
}

QMainWindow* AfxGetMainWindow(const CFrameWnd& frame)
{
    return qobject_cast<QMainWindow*>(AfxGetWidget(frame));
}

bool CFrameWnd::LoadFrame(UINT nIDResource, UINT dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext)
{
    std::string strFullString;
    if (AfxLoadString(nIDResource, strFullString))
        m_strTitle = strFullString.substr(0, strFullString.find('\n'));

    std::optional<CMenuTemplate> menu = AfxLoadMenuTemplate(nIDResource);
    if (!menu)
    {
        // Without its menu the window is not made; the frame goes as a
        // destroyed window's does.
        PostNcDestroy();
        return false;
    }
    m_pMenuDefault = menu->CreateMenu();

    if (!CreateEx(0, AFX_WNDFRAMEORVIEW, m_strTitle.c_str(), dwDefaultStyle, CRect(), pParentWnd, 0,
                  pContext))
        return false; // deleted by PostNcDestroy

    if (QWidget* pWidget = AfxGetWidget(*this))
    {
        QIcon icon = AfxLoadQIcon(nIDResource);
        if (!icon.isNull())
            pWidget->setWindowIcon(icon);
    }
    if (std::optional<CAcceleratorTable> accel = AfxLoadAccelerators(nIDResource))
    {
        for (const CAcceleratorTable::Entry& entry : accel->m_entries)
            m_accelTable.push_back({entry.m_nFlags, entry.m_nKey, entry.m_nCmd});
    }
    return true;
}

bool CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass.empty())
        cs.lpszClass = AFX_WNDFRAMEORVIEW;
    if ((cs.style & FWS_ADDTOTITLE) != 0)
        cs.style |= FWS_PREFIXTITLE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return true;
}

int CFrameWnd::OnCreate(CREATESTRUCT* lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (!OnCreateClient(lpCreateStruct, pContext))
        return -1;
    // The idle prompt shows once the frame is up.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RecalcLayout();
    return 0;
}

bool CFrameWnd::OnCreateClient(CREATESTRUCT* lpcs, CCreateContext* pContext)
{
    (void)lpcs;
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr)
    {
        if (CreateView(pContext, AFX_IDW_PANE_FIRST) == nullptr)
            return false;
    }
    return true;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    std::unique_ptr<CObject> pObject = pContext->m_pNewViewClass->CreateObject();
    CWnd* pView = AfxDynamicDowncast<CWnd>(pObject.get());
    // A view class that makes no window is a fault of the program.
    VERIFY(pView != nullptr);
    pObject.release(); // from here on the view deletes itself
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(), this, nID,
                       pContext))
        return nullptr;
    // The view's sunken edge replaces the frame's own.
    if ((pView->GetExStyle() & WS_EX_CLIENTEDGE) != 0)
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    return pView;
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

void CFrameWnd::RecalcLayout(bool bNotify)
{
    (void)bNotify;
    QMainWindow* pMain = AfxGetMainWindow(*this);
    if (pMain == nullptr) // no window: not made yet, or destroyed
        return;
    // The main window lays out the bars; the first pane fills the rest.
    if (CWnd* pPane = GetDlgItem(AFX_IDW_PANE_FIRST))
    {
        QWidget* pWidget = AfxGetWidget(*pPane);
        if (pWidget != nullptr && pMain->centralWidget() != pWidget)
            pMain->setCentralWidget(pWidget);
    }
}

// Initial update, activation and title

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, bool bMakeVisible)
{
    CView* pView = nullptr;
    if (GetActiveView() == nullptr)
    {
        pView = AfxDynamicDowncast<CView>(GetDescendantWindow(AFX_IDW_PANE_FIRST));
        if (pView != nullptr)
            SetActiveView(pView, false);
    }
    if (bMakeVisible)
    {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, true);
        if (pView != nullptr)
            pView->OnActivateView(true, pView, pView);
        int nCmdShow = -1;
        CWinApp* pApp = AfxGetApp();
        if (pApp != nullptr && pApp->m_pMainWnd == this)
        {
            nCmdShow = pApp->m_nCmdShow; // the start-up show command is used once
            pApp->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        if (pView != nullptr)
            pView->OnActivateView(true, pView, pView);
        // The bars show their commands' states from the start.
        SendMessage(WM_IDLEUPDATECMDUI, 1);
    }
    if (pDoc != nullptr)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(true);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1)
    {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    bool bActivate = nCmdShow != SW_HIDE && nCmdShow != SW_SHOWNOACTIVATE &&
                     nCmdShow != SW_MINIMIZE && nCmdShow != SW_SHOWMINNOACTIVE &&
                     nCmdShow != SW_SHOWNA;
    if (bActivate)
        GetLastActivePopup()->BringWindowToTop();
    if (nCmdShow != -1)
    {
        ShowWindow(nCmdShow);
        if (bActivate)
            GetLastActivePopup()->BringWindowToTop();
    }
}

void CFrameWnd::OnUpdateFrameTitle(bool bAddToTitle)
{
    if ((GetStyle() & FWS_ADDTOTITLE) == 0)
        return;
    CDocument* pDocument = GetActiveDocument();
    if (bAddToTitle && pDocument != nullptr)
    {
        std::string strDocName = pDocument->GetTitle();
        UpdateFrameTitleForDocument(&strDocName);
    }
    else
        UpdateFrameTitleForDocument(nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(const std::string* pDocName)
{
    std::string strText;
    if ((GetStyle() & FWS_PREFIXTITLE) != 0)
    {
        if (pDocName != nullptr)
        {
            strText = *pDocName;
            if (m_nWindow > 0)
                strText += ":" + std::to_string(m_nWindow);
            strText += " - ";
        }
        strText += m_strTitle;
    }
    else
    {
        strText = m_strTitle;
        if (pDocName != nullptr)
        {
            strText += " - " + *pDocName;
            if (m_nWindow > 0)
                strText += ":" + std::to_string(m_nWindow);
        }
    }
    if (GetWindowText() != strText)
        SetWindowText(strText);
}

CView* CFrameWnd::GetActiveView() const
{
    return m_pViewActive;
}

void CFrameWnd::SetActiveView(CView* pViewNew, bool bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    m_pViewActive = pViewNew;
    if (bNotify && pViewOld != nullptr)
        pViewOld->OnActivateView(false, pViewNew, pViewOld);
    if (bNotify && pViewNew != nullptr)
        pViewNew->OnActivateView(true, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    return pView != nullptr ? pView->GetDocument() : nullptr;
}

// Routing

bool CFrameWnd::OnCmdMsg(UINT nID, UINT nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CView* pView = GetActiveView())
    {
        if (pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return true;
    }
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return true;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Prompts

void CFrameWnd::SetMessageText(const std::string& strText)
{
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(strText.c_str()));
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SendMessage(WM_SETMESSAGESTRING, nID);
}

void CFrameWnd::GetMessageString(UINT nID, std::string& rMessage) const
{
    rMessage.clear();
    std::string strText;
    if (!AfxLoadString(nID, strText))
        return;
    strText = AfxLeftChars(strText, kMaxPromptLength);
    rMessage = strText.substr(0, strText.find('\n'));
}

CWnd* CFrameWnd::GetMessageBar()
{
    if (CControlBar* pBar = GetControlBar(AFX_IDW_STATUS_BAR))
        return pBar;
    return GetDescendantWindow(AFX_IDW_STATUS_BAR);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    UINT nIDLast = m_nIDLastMessage;
    if (CWnd* pMessageBar = GetMessageBar())
    {
        std::string strMessage;
        if (lParam != 0)
            strMessage = reinterpret_cast<const char*>(lParam);
        else if (wParam != 0)
            GetMessageString(static_cast<UINT>(wParam), strMessage);
        pMessageBar->SetWindowText(strMessage);
    }
    m_nIDLastMessage = static_cast<UINT>(wParam);
    m_nIDTracking = static_cast<UINT>(wParam);
    return nIDLast;
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, CMenu* pMenu)
{
    if (nFlags == kMenuClosed && pMenu == nullptr)
    {
        OnExitMenuLoop(false);
        return;
    }
    if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP)) != 0)
        m_nIDTracking = 0;
    else if (nItemID >= kFirstSystemCommand && nItemID <= kLastSystemPrompt)
        m_nIDTracking = AFX_IDS_SCFIRST + (nItemID - kFirstSystemCommand) / 16;
    else
        m_nIDTracking = nItemID;
    SetMessageText(m_nIDTracking);
}

void CFrameWnd::OnExitMenuLoop(bool bIsTrackPopupMenu)
{
    (void)bIsTrackPopupMenu;
    m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    SetMessageText(AFX_IDS_IDLEMESSAGE);
    if (CWnd* pMessageBar = GetMessageBar())
        pMessageBar->UpdateWindow();
}

// Menus and keys

CMenu* CFrameWnd::GetMenu() const
{
    return m_pMenuDefault.get();
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, bool bSysMenu)
{
    (void)nIndex;
    if (bSysMenu)
        return;
    VERIFY(pPopupMenu != nullptr);
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex)
    {
        state.m_nID = pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0)
            continue; // a separator
        if (state.m_nID == static_cast<UINT>(-1))
            continue; // a nested pop-up: updated when it opens
        state.m_pSubMenu = nullptr;
        state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < kFirstSystemCommand
                                 ? AfxAutoDisable::Yes
                                 : AfxAutoDisable::No);
        // An update handler may have removed or added items (the recent files).
        UINT nCount = pPopupMenu->GetMenuItemCount();
        if (nCount < state.m_nIndexMax)
        {
            state.m_nIndex -= (state.m_nIndexMax - nCount);
            while (state.m_nIndex < nCount &&
                   pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        state.m_nIndexMax = nCount;
    }
}

bool CFrameWnd::TranslateAccelerator(UINT nVirtKey, UINT nModifiers)
{
    constexpr UINT kModifierMask = FSHIFT | FCONTROL | FALT;
    for (const Accel& accel : m_accelTable)
    {
        if ((accel.nFlags & FVIRTKEY) == 0 || accel.nKey != nVirtKey ||
            (accel.nFlags & kModifierMask) != nModifiers)
            continue;
        // The key does nothing while its menu item is grayed.
        if (CMenu* pMenu = GetMenu())
        {
            for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i)
            {
                CMenu* pPopup = pMenu->GetSubMenu(static_cast<int>(i));
                if (pPopup == nullptr ||
                    pPopup->GetMenuState(accel.nCmd, MF_BYCOMMAND) == static_cast<UINT>(-1))
                    continue;
                OnInitMenuPopup(pPopup, i, false);
                UINT nState = pPopup->GetMenuState(accel.nCmd, MF_BYCOMMAND);
                if (nState != static_cast<UINT>(-1) && (nState & (MF_GRAYED | MF_DISABLED)) != 0)
                    return true;
            }
        }
        SendMessage(WM_COMMAND, accel.nCmd);
        return true;
    }
    return false;
}

bool CFrameWnd::IsCommandEnabled(UINT nID)
{
    struct CProbe : CCmdUI
    {
        bool m_bOn = true;
        void Enable(bool bOn) override
        {
            m_bOn = bOn;
            m_bEnableChanged = true;
        }
        void SetCheck(int) override {}
        void SetText(const std::string&) override {}
    } probe;
    probe.m_nID = nID;
    probe.DoUpdate(this, m_bAutoMenuEnable ? AfxAutoDisable::Yes : AfxAutoDisable::No);
    return probe.m_bOn;
}

// Closing

void CFrameWnd::OnClose()
{
    CDocument* pDocument = GetActiveDocument();
    if (pDocument != nullptr && !pDocument->CanCloseFrame(this))
        return;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this)
    {
        if (pDocument == nullptr && !pApp->SaveAllModified())
            return;
        // The main window goes first out of sight, then with its documents.
        ShowWindow(SW_HIDE);
        pApp->CloseAllDocuments(false);
        if (pApp->m_pMainWnd != this)
            return; // destroyed with the documents
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    CWnd::OnDestroy();
}

bool CFrameWnd::OnQueryEndSession()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this)
        return pApp->SaveAllModified();
    return true;
}

void CFrameWnd::OnEndSession(bool bEnding)
{
    if (!bEnding)
        return;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this)
        pApp->CloseAllDocuments(true);
}

// Bars

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    if (!IsWindowVisible() || IsIconic())
        return 0;
    AfxAutoDisable eAutoDisable = wParam != 0 ? AfxAutoDisable::Yes : AfxAutoDisable::No;
    for (CControlBar* pBar : std::vector<CControlBar*>(m_listControlBars))
    {
        if (pBar->IsWindowVisible())
            pBar->OnUpdateCmdUI(this, eAutoDisable);
    }
    // What an assistive technology reads of a closed menu is what it would
    // show when opened. Nobody else sees a closed menu, so without one the
    // idle pass leaves the menus to their own update before they open.
    if (AfxIsAccessibilityActive())
        AfxRefreshMenuBar(*this);
    return 0;
}

bool CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* pBar = GetControlBar(nID);
    if (pBar == nullptr)
        return false;
    ShowControlBar(pBar, !BarIsVisible(pBar), false);
    return true;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (pBar == nullptr)
    {
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck(BarIsVisible(pBar) ? 1 : 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    int nVirtKey = 0;
    switch (pCmdUI->m_nID)
    {
    case ID_INDICATOR_CAPS:
        nVirtKey = VK_CAPITAL;
        break;
    case ID_INDICATOR_NUM:
        nVirtKey = VK_NUMLOCK;
        break;
    case ID_INDICATOR_SCRL:
        nVirtKey = VK_SCROLL;
        break;
    default:
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->Enable((AfxGetKeyState(nVirtKey) & 1) != 0);
}

void CFrameWnd::EnableDocking(UINT dwDockStyle)
{
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, const CRect* lpRect)
{
    (void)lpRect;
    VERIFY(pBar != nullptr);
    pBar->Dock(nDockBarID);
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point)
{
    VERIFY(pBar != nullptr);
    pBar->Float(point);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, bool bShow, bool bDelay)
{
    (void)bDelay; // the main window lays out at once either way
    VERIFY(pBar != nullptr);
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    for (CControlBar* pBar : m_listControlBars)
    {
        if (pBar->GetDlgCtrlID() == nID)
            return pBar;
    }
    return nullptr;
}

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    if (std::find(m_listControlBars.begin(), m_listControlBars.end(), pBar) ==
        m_listControlBars.end())
        m_listControlBars.push_back(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    std::erase(m_listControlBars, pBar);
}
