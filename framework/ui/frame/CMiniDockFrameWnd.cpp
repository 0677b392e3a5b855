/*
 * Joins the control bar that floats, the frame window it docks in and the Qt widget that shows it.
 * Create records the first two and makes the widget; HostBar then moves the bar's own widget into
 * it, and ReleaseBar takes that out and hides the frame. User actions end in OnHideBar, OnDockBar
 * or OnSysCommand, which hand the work to the dock site, the bar or the window system. The widget
 * is held through a QPointer, which turns null when Qt deletes it, so later calls test it before
 * use.
 */
#include "framework/ui/frame/CMiniDockFrameWnd.h"

#include "framework/core/AfxRes.h"
#include "framework/core/AfxVerify.h"
#include "framework/resource/AfxResource.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/frame/CControlBar.h"
#include "framework/ui/frame/CFrameWnd.h"
#include "framework/ui/frame/CMiniDockCaption.h"
#include "framework/ui/frame/CMiniDockWidget.h"
#include "framework/ui/window/CWndImpl.h"

#include <QMainWindow>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CWnd)

namespace
{
// How close to an edge of the main frame a dropped caption docks the bar.
constexpr int cxDockZone = 24;
} // namespace

struct CMiniDockFrameWnd::Impl
{
    QPointer<CMiniDockWidget> pWidget;
};

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_pImpl(std::make_unique<Impl>())
{
    // The window menu of a small frame: no sizing, minimising, maximising or
    // restoring, and Close turned into Hide at the end.
    m_menuSystem.AppendMenu(MF_STRING, SC_MOVE, "&Move");
    m_menuSystem.AppendMenu(MF_SEPARATOR);
    std::string strHide;
    // If the string can't be loaded, the built-in text stands in, so the menu has its last item
    // either way.
    if (!AfxLoadString(AFX_IDS_HIDE, strHide))
        strHide = "&Hide";
    m_menuSystem.AppendMenu(MF_STRING, SC_CLOSE, strHide);
}

CMiniDockFrameWnd::~CMiniDockFrameWnd() = default;

bool CMiniDockFrameWnd::Create(CFrameWnd* pDockSite, CControlBar* pBar)
{
    VERIFY(pDockSite != nullptr && pBar != nullptr);
    // This test comes before anything is stored: a failed Create leaves the bar, dock site and
    // widget unset.
    QMainWindow* pMain = AfxGetMainWindow(*pDockSite);
    if (pMain == nullptr)
        return false;
    m_pDockSite = pDockSite;
    m_pBar = pBar;
    auto* pWidget = new CMiniDockWidget(*this, pMain);
    m_pImpl->pWidget = pWidget;
    AfxAttachWidget(*this, pWidget);
    // Must follow the storing of the widget, because SetCaption does nothing while there is none.
    SetCaption(pBar->GetWindowText());
    return true;
}

void CMiniDockFrameWnd::HostBar()
{
    CMiniDockWidget* pWidget = m_pImpl->pWidget;
    QWidget* pBarWidget = AfxGetWidget(Bar());
    // Either widget may be gone: the small frame's is a child of the main
    // window and dies with it.
    if (pWidget == nullptr || pBarWidget == nullptr)
        return;
    // Qt::Widget makes the bar an embedded child instead of a window of its own. setParent hides
    // the widget, which is why show() follows.
    pBarWidget->setParent(pWidget->m_pClient, Qt::Widget);
    pWidget->m_pClientLayout->addWidget(pBarWidget);
    pBarWidget->show();
    RecalcLayout();
}

void CMiniDockFrameWnd::ReleaseBar()
{
    CMiniDockWidget* pWidget = m_pImpl->pWidget;
    QWidget* pBarWidget = AfxGetWidget(Bar());
    if (pWidget == nullptr)
        return;
    // Only a bar that still sits in this frame is detached; one that already has another parent
    // keeps it.
    if (pBarWidget != nullptr && pBarWidget->parentWidget() == pWidget->m_pClient)
    {
        pWidget->m_pClientLayout->removeWidget(pBarWidget);
        pBarWidget->setParent(nullptr);
    }
    pWidget->hide();
}

void CMiniDockFrameWnd::MoveTo(CPoint ptScreen)
{
    if (CMiniDockWidget* pWidget = m_pImpl->pWidget)
        pWidget->move(ptScreen.x, ptScreen.y);
}

void CMiniDockFrameWnd::RecalcLayout()
{
    CMiniDockWidget* pWidget = m_pImpl->pWidget;
    if (pWidget == nullptr)
        return;
    if (QWidget* pBarWidget = AfxGetWidget(Bar()))
    {
        // Works from the inside out, first the bar, then the client area, then the frame, so that
        // adjustSize sees fresh size hints and not those from before the bar's change.
        pBarWidget->updateGeometry();
        if (pBarWidget->layout() != nullptr)
            pBarWidget->layout()->activate();
    }
    pWidget->m_pClientLayout->activate();
    pWidget->layout()->activate();
    pWidget->adjustSize();
}

void CMiniDockFrameWnd::OnSysCommand(UINT nID)
{
    switch (nID)
    {
    case SC_CLOSE:
        OnHideBar();
        break;
    case SC_MOVE:
        if (CMiniDockWidget* pWidget = m_pImpl->pWidget)
            if (QWindow* pWindow = pWidget->windowHandle())
                pWindow->startSystemMove();
        break;
    default:
        break;
    }
}

std::string CMiniDockFrameWnd::GetCaption() const
{
    CMiniDockWidget* pWidget = m_pImpl->pWidget;
    return pWidget != nullptr ? AfxFromQString(pWidget->m_pCaption->m_strText) : std::string();
}

void CMiniDockFrameWnd::SetCaption(const std::string& strCaption)
{
    CMiniDockWidget* pWidget = m_pImpl->pWidget;
    if (pWidget == nullptr)
        return;
    pWidget->m_pCaption->m_strText = AfxToQString(strCaption);
    pWidget->setWindowTitle(pWidget->m_pCaption->m_strText);
    pWidget->m_pCaption->update();
}

void CMiniDockFrameWnd::OnHideBar()
{
    DockSite().ShowControlBar(&Bar(), false, false);
}

void CMiniDockFrameWnd::OnDockBar()
{
    Bar().Dock(Bar().m_nLastDockBarID);
}

UINT CMiniDockFrameWnd::DockBarFromPoint(CPoint ptScreen) const
{
    QMainWindow* pMain = AfxGetMainWindow(DockSite());
    if (pMain == nullptr || !pMain->isVisible())
        return 0;
    // The main frame's client area below its menu bar.
    QRect rc(pMain->mapToGlobal(QPoint(0, 0)), pMain->size());
    // setTop leaves the bottom edge in place, so the area shrinks by the menu's height and the top
    // zone begins just below the menu.
    if (QWidget* pMenu = pMain->menuWidget(); pMenu != nullptr && pMenu->isVisible())
        rc.setTop(rc.top() + pMenu->height());
    QPoint pt(ptScreen.x, ptScreen.y);
    if (!rc.contains(pt))
        return 0;
    const UINT dwDockStyle = Bar().m_dwDockStyle;
    // The edges are tried in the order top, bottom, left, right, so in a corner the first one that
    // the bar's style allows wins. With the area's top at 100, y from 100 to 123 docks at the top.
    if ((dwDockStyle & CBRS_ALIGN_TOP) != 0 && pt.y() < rc.top() + cxDockZone)
        return AFX_IDW_DOCKBAR_TOP;
    // QRect::bottom() is the last row inside the area: with 699, y from 676 to 699 counts, again
    // 24 rows.
    if ((dwDockStyle & CBRS_ALIGN_BOTTOM) != 0 && pt.y() > rc.bottom() - cxDockZone)
        return AFX_IDW_DOCKBAR_BOTTOM;
    if ((dwDockStyle & CBRS_ALIGN_LEFT) != 0 && pt.x() < rc.left() + cxDockZone)
        return AFX_IDW_DOCKBAR_LEFT;
    if ((dwDockStyle & CBRS_ALIGN_RIGHT) != 0 && pt.x() > rc.right() - cxDockZone)
        return AFX_IDW_DOCKBAR_RIGHT;
    return 0;
}

CControlBar& CMiniDockFrameWnd::Bar() const
{
    VERIFY(m_pBar != nullptr);
    return *m_pBar;
}

CFrameWnd& CMiniDockFrameWnd::DockSite() const
{
    VERIFY(m_pDockSite != nullptr);
    return *m_pDockSite;
}
