#include "framework/ui/CMiniDockFrameWnd.h"

#include "framework/core/AfxRes.h"
#include "framework/resource/AfxResource.h"
#include "framework/ui/AfxQt.h"
#include "framework/ui/CControlBar.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CWndImpl.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CWnd)

namespace
{
// The resizing border around the frame, and how close to an edge of the main
// frame a dropped caption docks the bar.
constexpr int cxBorder = 3;
constexpr int cxDockZone = 24;

// Moving the small frame with the mouse, from its caption or from a part of
// the bar that is no button: the frame follows the pointer, and a release
// over an edge of the main frame docks the bar there. On Wayland a window
// cannot place itself, so the compositor moves it (startSystemMove).
class CFrameDrag
{
public:
    explicit CFrameDrag(CMiniDockFrameWnd& wnd) : m_wnd(wnd) {}

    void Press(QWidget& widget, QPoint ptGlobal)
    {
        QWidget* pWindow = widget.window();
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        {
            QWindow* pHandle = pWindow->windowHandle();
            if (pHandle != nullptr && pHandle->startSystemMove())
                return;
        }
        m_bDragging = true;
        m_ptOffset = ptGlobal - pWindow->pos();
    }

    void Move(QWidget& widget, QPoint ptGlobal)
    {
        if (m_bDragging)
            widget.window()->move(ptGlobal - m_ptOffset);
    }

    void Release(QPoint ptGlobal)
    {
        if (!m_bDragging)
            return;
        m_bDragging = false;
        UINT nDockBarID = m_wnd.DockBarFromPoint(CPoint(ptGlobal.x(), ptGlobal.y()));
        if (nDockBarID != 0)
            m_wnd.GetBar()->Dock(nDockBarID); // destroys nothing: the frame stays for later
    }

    void Cancel() { m_bDragging = false; }
    bool IsDragging() const { return m_bDragging; }

private:
    CMiniDockFrameWnd& m_wnd;
    bool m_bDragging = false;
    QPoint m_ptOffset;
};

// The small frame's caption: its text, the window menu on a right click, a
// close box; dragging moves the frame, a double click docks the bar.
class CMiniDockCaption : public QWidget
{
public:
    CMiniDockCaption(CMiniDockFrameWnd& wnd, QWidget* pParent)
        : QWidget(pParent), m_wnd(wnd), m_drag(wnd)
    {
        int cy = std::max(fontMetrics().height() + 4, 16);
        setFixedHeight(cy);
        m_pClose = new QToolButton(this);
        m_pClose->setAutoRaise(true);
        m_pClose->setFocusPolicy(Qt::NoFocus);
        m_pClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        m_pClose->setIconSize(QSize(cy - 6, cy - 6));
        m_pClose->setFixedSize(cy - 2, cy - 2);
        QObject::connect(m_pClose, &QToolButton::clicked, AfxGetReceiver(m_wnd),
                         [this] { m_wnd.OnHideBar(); });
    }

    QToolButton* GetCloseBox() const { return m_pClose; }
    QString m_strText;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        m_pClose->move(width() - m_pClose->width() - 1, (height() - m_pClose->height()) / 2);
    }

    void paintEvent(QPaintEvent*) override
    {
        // The caption looks active while the main frame is: the small frame
        // never takes the focus itself.
        QPainter painter(this);
        QWidget* pOwner = window()->parentWidget();
        bool bActive = pOwner != nullptr ? pOwner->isActiveWindow() : window()->isActiveWindow();
        painter.fillRect(rect(), palette().color(bActive ? QPalette::Highlight : QPalette::Mid));
        painter.setPen(palette().color(bActive ? QPalette::HighlightedText : QPalette::Text));
        QRect rcText = rect().adjusted(3, 0, -(m_pClose->width() + 3), 0);
        painter.drawText(rcText, Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(m_strText, Qt::ElideRight, rcText.width()));
    }

    void mousePressEvent(QMouseEvent* pEvent) override
    {
        if (pEvent->button() == Qt::LeftButton)
            m_drag.Press(*this, pEvent->globalPosition().toPoint());
    }

    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        if ((pEvent->buttons() & Qt::LeftButton) != 0)
            m_drag.Move(*this, pEvent->globalPosition().toPoint());
    }

    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        if (pEvent->button() == Qt::LeftButton)
            m_drag.Release(pEvent->globalPosition().toPoint());
    }

    void mouseDoubleClickEvent(QMouseEvent* pEvent) override
    {
        if (pEvent->button() == Qt::LeftButton)
        {
            m_drag.Cancel();
            m_wnd.OnDockBar();
        }
    }

    void contextMenuEvent(QContextMenuEvent* pEvent) override
    {
        QMenu menu(this);
        const CMenu& model = m_wnd.GetSystemMenu();
        for (UINT i = 0; i < model.GetMenuItemCount(); ++i)
        {
            const CMenu::Item& item = model.GetItem(static_cast<int>(i));
            if ((item.nFlags & MF_SEPARATOR) != 0)
            {
                menu.addSeparator();
                continue;
            }
            QAction* pAction = menu.addAction(AfxToQString(item.strText));
            pAction->setData(item.nID);
            pAction->setEnabled((item.nFlags & MF_GRAYED) == 0);
        }
        QAction* pChosen = menu.exec(pEvent->globalPos());
        if (pChosen != nullptr)
            m_wnd.OnSysCommand(pChosen->data().toUInt());
    }

private:
    CMiniDockFrameWnd& m_wnd;
    QToolButton* m_pClose = nullptr;
    CFrameDrag m_drag;
};

// The small frame's window: a tool window above the main frame, a thin border
// that resizes the bar's layout, the caption and the bar below it.
class CMiniDockWidget : public QWidget
{
public:
    // A tool window of the main frame that never takes the focus: the main
    // frame keeps the keyboard, and with it its accelerators and menu keys.
    CMiniDockWidget(CMiniDockFrameWnd& wnd, QWidget* pOwner)
        : QWidget(pOwner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
          m_wnd(wnd), m_drag(wnd)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(true);
        auto* pLayout = new QVBoxLayout(this);
        pLayout->setContentsMargins(cxBorder, cxBorder, cxBorder, cxBorder);
        pLayout->setSpacing(0);
        // The frame's size follows the bar's layout; the border drags change
        // that layout.
        pLayout->setSizeConstraint(QLayout::SetFixedSize);
        m_pCaption = new CMiniDockCaption(wnd, this);
        pLayout->addWidget(m_pCaption);
        m_pClient = new QWidget(this);
        m_pClientLayout = new QVBoxLayout(m_pClient);
        m_pClientLayout->setContentsMargins(0, 0, 0, 0);
        m_pClientLayout->setSpacing(0);
        pLayout->addWidget(m_pClient);
    }

    CMiniDockCaption* m_pCaption = nullptr;
    QWidget* m_pClient = nullptr;
    QVBoxLayout* m_pClientLayout = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionFrame opt;
        opt.initFrom(this);
        opt.lineWidth = 1;
        opt.state |= QStyle::State_Raised;
        painter.fillRect(rect(), palette().color(QPalette::Button));
        style()->drawPrimitive(QStyle::PE_Frame, &opt, &painter, this);
    }

    void closeEvent(QCloseEvent* pEvent) override
    {
        // The window manager's close hides the bar; the frame stays for later.
        pEvent->ignore();
        m_wnd.OnHideBar();
    }

    void changeEvent(QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::ActivationChange)
            m_pCaption->update();
        QWidget::changeEvent(pEvent);
    }

    void keyPressEvent(QKeyEvent* pEvent) override
    {
        // Should a window manager focus the small frame all the same, its
        // keys go to the main frame.
        if (QWidget* pOwner = parentWidget())
            QCoreApplication::sendEvent(pOwner, pEvent);
    }

    // A press that reaches the window itself is on its border (resizing) or
    // on a part of the bar that is no button (moving, as the caption does).
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        m_nEdges = EdgesAt(pEvent->position().toPoint());
        if (pEvent->button() != Qt::LeftButton)
            return;
        if (m_nEdges == 0)
        {
            m_drag.Press(*this, pEvent->globalPosition().toPoint());
            return;
        }
        m_rcStart = geometry();
        m_ptStart = pEvent->globalPosition().toPoint();
        m_sizeExtra = m_rcStart.size() - m_pClient->size();
    }

    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        if (m_drag.IsDragging())
        {
            m_drag.Move(*this, pEvent->globalPosition().toPoint());
            return;
        }
        if ((pEvent->buttons() & Qt::LeftButton) == 0 || m_nEdges == 0)
        {
            int nEdges = EdgesAt(pEvent->position().toPoint());
            if ((nEdges & (Left | Right)) != 0)
                setCursor(Qt::SizeHorCursor);
            else if ((nEdges & (Top | Bottom)) != 0)
                setCursor(Qt::SizeVerCursor);
            else
                unsetCursor();
            return;
        }
        QPoint delta = pEvent->globalPosition().toPoint() - m_ptStart;
        CControlBar* pBar = m_wnd.GetBar();
        const int cxExtra = m_sizeExtra.width();
        const int cyExtra = m_sizeExtra.height();
        if ((m_nEdges & (Left | Right)) != 0)
        {
            int cx = m_rcStart.width() + ((m_nEdges & Left) != 0 ? -delta.x() : delta.x());
            pBar->CalcDynamicLayout(std::max(cx - cxExtra, 1), false);
        }
        else
        {
            int cy = m_rcStart.height() + ((m_nEdges & Top) != 0 ? -delta.y() : delta.y());
            pBar->CalcDynamicLayout(std::max(cy - cyExtra, 1), true);
        }
        m_wnd.RecalcLayout();
        // The edge opposite to the dragged one stays where it was.
        QPoint pos = m_rcStart.topLeft();
        if ((m_nEdges & Left) != 0)
            pos.setX(m_rcStart.right() + 1 - width());
        if ((m_nEdges & Top) != 0)
            pos.setY(m_rcStart.bottom() + 1 - height());
        move(pos);
    }

    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        m_nEdges = 0;
        if (pEvent->button() == Qt::LeftButton)
            m_drag.Release(pEvent->globalPosition().toPoint());
    }

private:
    enum Edge
    {
        Left = 1,
        Top = 2,
        Right = 4,
        Bottom = 8,
    };
    int EdgesAt(QPoint pt) const
    {
        int nEdges = 0;
        if (pt.x() < cxBorder)
            nEdges |= Left;
        else if (pt.x() >= width() - cxBorder)
            nEdges |= Right;
        if (pt.y() < cxBorder)
            nEdges |= Top;
        else if (pt.y() >= height() - cxBorder)
            nEdges |= Bottom;
        return nEdges;
    }

    CMiniDockFrameWnd& m_wnd;
    CFrameDrag m_drag;
    int m_nEdges = 0;
    QRect m_rcStart;
    QPoint m_ptStart;
    QSize m_sizeExtra; // the caption and border around the bar, at the press
};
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
    if (!AfxLoadString(AFX_IDS_HIDE, strHide))
        strHide = "&Hide";
    m_menuSystem.AppendMenu(MF_STRING, SC_CLOSE, strHide);
}

CMiniDockFrameWnd::~CMiniDockFrameWnd() = default;

bool CMiniDockFrameWnd::Create(CFrameWnd* pDockSite, CControlBar* pBar)
{
    if (pDockSite == nullptr || pBar == nullptr)
        return false;
    QMainWindow* pMain = AfxGetMainWindow(*pDockSite);
    if (pMain == nullptr)
        return false;
    m_pDockSite = pDockSite;
    m_pBar = pBar;
    auto* pWidget = new CMiniDockWidget(*this, pMain);
    m_pImpl->pWidget = pWidget;
    AfxAttachWidget(*this, pWidget);
    SetCaption(pBar->GetWindowText());
    return true;
}

void CMiniDockFrameWnd::HostBar()
{
    CMiniDockWidget* pWidget = m_pImpl->pWidget;
    QWidget* pBarWidget = m_pBar != nullptr ? AfxGetWidget(*m_pBar) : nullptr;
    if (pWidget == nullptr || pBarWidget == nullptr)
        return;
    pBarWidget->setParent(pWidget->m_pClient, Qt::Widget);
    pWidget->m_pClientLayout->addWidget(pBarWidget);
    pBarWidget->show();
    RecalcLayout();
}

void CMiniDockFrameWnd::ReleaseBar()
{
    CMiniDockWidget* pWidget = m_pImpl->pWidget;
    QWidget* pBarWidget = m_pBar != nullptr ? AfxGetWidget(*m_pBar) : nullptr;
    if (pWidget == nullptr)
        return;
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
    if (QWidget* pBarWidget = m_pBar != nullptr ? AfxGetWidget(*m_pBar) : nullptr)
    {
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
    if (m_pBar == nullptr)
        return;
    if (m_pDockSite != nullptr)
        m_pDockSite->ShowControlBar(m_pBar, false, false);
    else
        m_pBar->ShowWindow(SW_HIDE);
}

void CMiniDockFrameWnd::OnDockBar()
{
    if (m_pBar != nullptr)
        m_pBar->Dock(m_pBar->m_nLastDockBarID);
}

UINT CMiniDockFrameWnd::DockBarFromPoint(CPoint ptScreen) const
{
    if (m_pDockSite == nullptr || m_pBar == nullptr)
        return 0;
    QMainWindow* pMain = AfxGetMainWindow(*m_pDockSite);
    if (pMain == nullptr || !pMain->isVisible())
        return 0;
    // The main frame's client area below its menu bar.
    QRect rc(pMain->mapToGlobal(QPoint(0, 0)), pMain->size());
    if (QWidget* pMenu = pMain->menuWidget(); pMenu != nullptr && pMenu->isVisible())
        rc.setTop(rc.top() + pMenu->height());
    QPoint pt(ptScreen.x, ptScreen.y);
    if (!rc.contains(pt))
        return 0;
    const UINT dwDockStyle = m_pBar->m_dwDockStyle;
    if ((dwDockStyle & CBRS_ALIGN_TOP) != 0 && pt.y() < rc.top() + cxDockZone)
        return AFX_IDW_DOCKBAR_TOP;
    if ((dwDockStyle & CBRS_ALIGN_BOTTOM) != 0 && pt.y() > rc.bottom() - cxDockZone)
        return AFX_IDW_DOCKBAR_BOTTOM;
    if ((dwDockStyle & CBRS_ALIGN_LEFT) != 0 && pt.x() < rc.left() + cxDockZone)
        return AFX_IDW_DOCKBAR_LEFT;
    if ((dwDockStyle & CBRS_ALIGN_RIGHT) != 0 && pt.x() > rc.right() - cxDockZone)
        return AFX_IDW_DOCKBAR_RIGHT;
    return 0;
}
