/*
 * Keeps a control bar's style, visibility and place in step with the Qt tool bar and main window
 * behind it. CreateBar ties the bar to a frame, which Dock and Float need before they do anything;
 * these two then move the one tool bar widget between the main window's areas and a small frame.
 * While the bar is docked, Qt's own layout is asked for its side, so a user's drag needs no
 * bookkeeping here. The conversions at the top translate between dock bar identifiers, alignment
 * bits and Qt areas.
 */
#include "framework/ui/frame/CControlBar.h"

#include "framework/core/AfxMsg.h"
#include "framework/core/AfxString.h"
#include "framework/resource/AfxResource.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/frame/CFrameWnd.h"
#include "framework/ui/frame/CMiniDockFrameWnd.h"

#include <QMainWindow>
#include <QToolBar>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace
{
Qt::ToolBarArea AreaOf(UINT nDockBarID)
{
    switch (nDockBarID)
    {
    case AFX_IDW_DOCKBAR_BOTTOM:
        return Qt::BottomToolBarArea;
    case AFX_IDW_DOCKBAR_LEFT:
        return Qt::LeftToolBarArea;
    case AFX_IDW_DOCKBAR_RIGHT:
        return Qt::RightToolBarArea;
    default:
        return Qt::TopToolBarArea;
    }
}

// Gives 0 for Qt's "no area" value, which GetDockBarID passes on as "not docked".
UINT DockBarOfArea(Qt::ToolBarArea area)
{
    switch (area)
    {
    case Qt::TopToolBarArea:
        return AFX_IDW_DOCKBAR_TOP;
    case Qt::BottomToolBarArea:
        return AFX_IDW_DOCKBAR_BOTTOM;
    case Qt::LeftToolBarArea:
        return AFX_IDW_DOCKBAR_LEFT;
    case Qt::RightToolBarArea:
        return AFX_IDW_DOCKBAR_RIGHT;
    default:
        return 0;
    }
}

// The first match in the order top, bottom, left, right wins: 0x3000 (left and top) gives the top,
// as does a style without alignment bits.
UINT DockBarOfAlignment(UINT dwStyle)
{
    if ((dwStyle & CBRS_ALIGN_TOP) != 0)
        return AFX_IDW_DOCKBAR_TOP;
    if ((dwStyle & CBRS_ALIGN_BOTTOM) != 0)
        return AFX_IDW_DOCKBAR_BOTTOM;
    if ((dwStyle & CBRS_ALIGN_LEFT) != 0)
        return AFX_IDW_DOCKBAR_LEFT;
    if ((dwStyle & CBRS_ALIGN_RIGHT) != 0)
        return AFX_IDW_DOCKBAR_RIGHT;
    return AFX_IDW_DOCKBAR_TOP;
}

UINT AlignmentOfDockBar(UINT nDockBarID)
{
    switch (nDockBarID)
    {
    case AFX_IDW_DOCKBAR_BOTTOM:
        return CBRS_ALIGN_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT:
        return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT:
        return CBRS_ALIGN_RIGHT;
    default:
        return CBRS_ALIGN_TOP;
    }
}

Qt::ToolBarAreas AreasOf(UINT dwDockStyle)
{
    Qt::ToolBarAreas areas;
    if ((dwDockStyle & CBRS_ALIGN_TOP) != 0)
        areas |= Qt::TopToolBarArea;
    if ((dwDockStyle & CBRS_ALIGN_BOTTOM) != 0)
        areas |= Qt::BottomToolBarArea;
    if ((dwDockStyle & CBRS_ALIGN_LEFT) != 0)
        areas |= Qt::LeftToolBarArea;
    if ((dwDockStyle & CBRS_ALIGN_RIGHT) != 0)
        areas |= Qt::RightToolBarArea;
    return areas;
}
} // namespace

CControlBar::CControlBar() = default;

CControlBar::~CControlBar()
{
    // The small frame goes first, while the bar is still on the site's list; the site is null if
    // CreateBar never succeeded.
    if (m_pDockFrame)
    {
        // The bar's window must not die with the small frame's.
        m_pDockFrame->ReleaseBar();
        m_pDockFrame.reset();
    }
    if (m_pDockSite != nullptr)
        m_pDockSite->RemoveControlBar(this);
}

CControlBar::BarSite CControlBar::FindBarSite(CWnd* pParentWnd)
{
    CFrameWnd* pFrame = AfxDynamicDowncast<CFrameWnd>(pParentWnd);
    if (pFrame == nullptr && pParentWnd != nullptr)
        pFrame = pParentWnd->GetParentFrame();
    return {pFrame, pFrame != nullptr ? AfxGetMainWindow(*pFrame) : nullptr};
}

bool CControlBar::CreateBar(CWnd* pParentWnd, UINT dwStyle, UINT nID)
{
    CFrameWnd* pFrame = FindBarSite(pParentWnd).pFrame;
    if (pFrame == nullptr)
        return false;
    m_pDockSite = pFrame;
    // The mask leaves only bar style bits: 0x10002800 is stored as 0x2800. Visibility is therefore
    // read from the parameter below and kept in its own flag.
    m_dwStyle = dwStyle & CBRS_ALL;
    // The tool bar's identifier also marks it for hiding during in-place
    // activation, which never happens here.
    if (nID == AFX_IDW_TOOLBAR)
        m_dwStyle |= CBRS_HIDE_INPLACE;
    m_bVisible = (dwStyle & WS_VISIBLE) != 0;
    ModifyStyle(WS_POPUP, WS_CHILD);
    if (QWidget* pWidget = AfxGetWidget(*this))
        pWidget->setVisible(m_bVisible);
    pFrame->AddControlBar(this);
    return true;
}

void CControlBar::EnableDocking(UINT dwDockStyle)
{
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
    if (auto* pToolBar = qobject_cast<QToolBar*>(AfxGetWidget(*this)))
    {
        pToolBar->setAllowedAreas(AreasOf(m_dwDockStyle));
        pToolBar->setMovable(m_dwDockStyle != 0);
    }
}

// The stored alignment dates from creation or the last Dock call, so it is replaced by the side
// found now. A bar stored as 0x8010 (bottom, tool tips) reports 0x2011 while floating: 0x0010 with
// the top and floating bits. A bar in no docking area, such as one that is no tool bar, reports
// its stored style unchanged.
UINT CControlBar::GetBarStyle() const
{
    UINT dwStyle = m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING);
    if (m_bFloating)
        return dwStyle | CBRS_ALIGN_TOP | CBRS_FLOATING;
    UINT nDockBarID = GetDockBarID();
    if (nDockBarID == 0)
        return m_dwStyle;
    return dwStyle | AlignmentOfDockBar(nDockBarID);
}

bool CControlBar::IsFloating() const
{
    return m_bFloating;
}

UINT CControlBar::GetDockBarID() const
{
    if (m_bFloating || m_pDockSite == nullptr)
        return 0;
    auto* pToolBar = qobject_cast<QToolBar*>(AfxGetWidget(*this));
    // A tool bar that Qt has detached during a drag is a window of its own though its parent is
    // still the main window, hence the isWindow test: it counts as lying in no area.
    QMainWindow* pMain = AfxGetMainWindow(*m_pDockSite);
    if (pToolBar == nullptr || pMain == nullptr || pToolBar->parentWidget() != pMain ||
        pToolBar->isWindow())
        return 0;
    return DockBarOfArea(pMain->toolBarArea(pToolBar));
}

void CControlBar::RememberDockBar()
{
    // A result of 0 leaves the last known area in place, so a call while floating loses nothing.
    if (UINT nDockBarID = GetDockBarID(); nDockBarID != 0)
        m_nLastDockBarID = nDockBarID;
}

CMiniDockFrameWnd* CControlBar::GetDockFrame() const
{
    // The small frame is kept for reuse after the bar docks again, so the flag decides, not the
    // pointer.
    return m_bFloating ? m_pDockFrame.get() : nullptr;
}

void CControlBar::Dock(UINT nDockBarID)
{
    auto* pToolBar = qobject_cast<QToolBar*>(AfxGetWidget(*this));
    QMainWindow* pMain = m_pDockSite != nullptr ? AfxGetMainWindow(*m_pDockSite) : nullptr;
    if (pToolBar == nullptr || pMain == nullptr)
        return;
    if (nDockBarID == 0)
        nDockBarID = DockBarOfAlignment(m_dwStyle);
    if (m_bFloating && m_pDockFrame)
        m_pDockFrame->ReleaseBar();
    // Cleared before OnBarStateChanged, so that an override asking for the bar's style or area
    // gets the docked answer.
    m_bFloating = false;
    pMain->addToolBar(AreaOf(nDockBarID), pToolBar);
    m_dwStyle = (m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | AlignmentOfDockBar(nDockBarID);
    m_nLastDockBarID = nDockBarID;
    OnBarStateChanged();
    pToolBar->setVisible(m_bVisible);
    m_pDockSite->RecalcLayout();
}

void CControlBar::Float(CPoint ptScreen)
{
    auto* pToolBar = qobject_cast<QToolBar*>(AfxGetWidget(*this));
    QMainWindow* pMain = m_pDockSite != nullptr ? AfxGetMainWindow(*m_pDockSite) : nullptr;
    if (pToolBar == nullptr || pMain == nullptr)
        return;
    if (!m_pDockFrame)
    {
        // Stored only once Create succeeds; on failure the bar stays where it was, as nothing has
        // been changed yet.
        auto pDockFrame = std::make_unique<CMiniDockFrameWnd>();
        if (!pDockFrame->Create(m_pDockSite, this))
            return;
        m_pDockFrame = std::move(pDockFrame);
    }
    if (!m_bFloating)
    {
        // Must come before the removal and the flag: after either, GetDockBarID gives 0 and the
        // side would not be noted.
        RememberDockBar();
        pMain->removeToolBar(pToolBar);
        m_bFloating = true;
        pToolBar->setOrientation(Qt::Horizontal);
        OnBarStateChanged();
        m_pDockFrame->HostBar();
    }
    m_pDockFrame->MoveTo(ptScreen);
    // Shown without activation, so the keyboard stays with the window that has it.
    m_pDockFrame->ShowWindow(m_bVisible ? SW_SHOWNA : SW_HIDE);
    m_pDockSite->RecalcLayout();
}

// Ignores both arguments and moves the present window size to the origin: a bar at (100, 50)-(300,
// 80) gives (0, 0, 200, 30).
CRect CControlBar::CalcDynamicLayout(int, bool)
{
    CRect rc;
    GetWindowRect(&rc);
    return CRect(0, 0, rc.Width(), rc.Height());
}

bool CControlBar::ShowWindow(int nCmdShow)
{
    bool bWasVisible = m_bVisible;
    m_bVisible = nCmdShow != SW_HIDE;
    if (m_bFloating && m_pDockFrame)
    {
        // The bar comes and goes with its frame, which keeps its place.
        if (QWidget* pWidget = AfxGetWidget(*this))
            pWidget->setVisible(m_bVisible);
        // Laid out before it is shown, so the small frame does not appear with an outdated layout.
        if (m_bVisible)
            m_pDockFrame->RecalcLayout();
        m_pDockFrame->ShowWindow(m_bVisible ? SW_SHOWNA : SW_HIDE);
        return bWasVisible;
    }
    CWnd::ShowWindow(nCmdShow);
    return bWasVisible;
}

bool CControlBar::IsWindowVisible() const
{
    // The bar's own visibility, as the WS_VISIBLE bit would give it: a bar is
    // visible before its frame is first shown.
    return m_bVisible;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Hidden bars are skipped; a nonzero wParam asks for commands without a handler to be
    // disabled.
    if (m_bVisible && m_pDockSite != nullptr)
        OnUpdateCmdUI(m_pDockSite, wParam != 0 ? AfxAutoDisable::Yes : AfxAutoDisable::No);
    return 0;
}

bool AfxLoadToolTipText(UINT nID, std::string& strTip)
{
    std::string strText;
    if (!AfxLoadString(nID, strText))
        return false;
    // The string as a 256-character buffer holds it, then the part after
    // its first line feed up to the next, at most 79 characters.
    strText = AfxLeftChars(strText, 255);
    const std::size_t nFirst = strText.find('\n');
    if (nFirst == std::string::npos)
    {
        // A string without a line feed still succeeds, with an empty tip; on failure strTip is
        // left untouched.
        strTip.clear();
        return true;
    }
    const std::size_t nEnd = strText.find('\n', nFirst + 1);
    // For "Save\nSave it\nX" the line feeds are at 4 and 12, so 7 characters from 5 give "Save
    // it". Without a second line feed the tip runs to the end.
    const std::string_view tip = std::string_view(strText).substr(
        nFirst + 1, nEnd == std::string::npos ? std::string::npos : nEnd - nFirst - 1);
    strTip = AfxLeftChars(tip, 79);
    return true;
}
