#include "framework/ui/CWndWidget.h"

#include "framework/ui/CWndImpl.h"

#include <QCloseEvent>
#include <QExposeEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

CWndWidget::CWndWidget(CWnd* pWnd, QWidget* pParent) : QFrame(pParent), m_pWnd(pWnd)
{
    setMouseTracking(true);
    // Qt neither clears the widget before a paint nor keeps a picture of its
    // own: the backing store holds the old pixels under what is painted.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setFrameStyle(QFrame::NoFrame);
    setCursor(Qt::ArrowCursor);
}

void CWndWidget::paintEvent(QPaintEvent* pEvent)
{
    if (m_pWnd != nullptr)
    {
        CWnd::Impl& impl = m_pWnd->GetImpl();
        impl.SyncClientSize(contentsRect().size());
        // What Qt asks for beyond the window's invalid area has lost its
        // pixels (a sibling moved away, a grab): it is erased and redrawn.
        const QRegion rgnAsked =
            pEvent->region().translated(-ClientOrigin()) & QRect(QPoint(0, 0), impl.m_sizeClient);
        impl.m_rgnErase += rgnAsked - impl.m_rgnInvalid;
        impl.m_rgnInvalid += rgnAsked;
        if (!impl.m_rgnInvalid.isEmpty())
        {
            QPainter painter(this);
            painter.translate(ClientOrigin());
            QPointer<CWndWidget> pGuard(this);
            impl.m_pPaintPainter = &painter;
            m_pWnd->SendMessage(WM_PAINT);
            if (pGuard == nullptr)
                return;
            if (m_pWnd != nullptr)
                m_pWnd->GetImpl().m_pPaintPainter = nullptr;
        }
    }
    // The sunken edge costs more than the points: it is drawn only when the
    // paint reaches it, never for a paint of the client area alone.
    if (frameShape() != QFrame::NoFrame &&
        !contentsRect().contains(pEvent->region().boundingRect()))
    {
        QPainter framePainter(this);
        drawFrame(&framePainter);
    }
}

void CWndWidget::showEvent(QShowEvent* pEvent)
{
    QFrame::showEvent(pEvent);
    WatchWindow();
}

void CWndWidget::WatchWindow()
{
    // The window system tells the nearest native window, the widget's own
    // when it has one (a native sibling makes it native too).
    QWindow* pWindow = windowHandle();
    if (pWindow == nullptr)
    {
        if (QWidget* pNative = nativeParentWidget())
            pWindow = pNative->windowHandle();
    }
    if (pWindow == m_pWatchedWindow)
        return;
    if (m_pWatchedWindow != nullptr)
        m_pWatchedWindow->removeEventFilter(this);
    m_pWatchedWindow = pWindow;
    if (pWindow != nullptr)
        pWindow->installEventFilter(this);
}

bool CWndWidget::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The window system uncovered part of the window: Qt would show what its
    // backing store holds there, but the view is erased and redrawn from its
    // document where it was uncovered. Qt hands a window that is already
    // shown the uncovered region as a paint event first, then as an expose
    // event when nothing took the paint event.
    if (pWatched != m_pWatchedWindow || m_pWnd == nullptr || !isVisible())
        return QFrame::eventFilter(pWatched, pEvent);
    QRegion rgnUncovered;
    if (pEvent->type() == QEvent::Paint)
    {
        rgnUncovered = static_cast<QPaintEvent*>(pEvent)->region();
    }
    else if (pEvent->type() == QEvent::Expose)
    {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        rgnUncovered = static_cast<QExposeEvent*>(pEvent)->region();
        QT_WARNING_POP
    }
    if (!rgnUncovered.isEmpty())
    {
        QWidget* pNative = windowHandle() != nullptr ? this : nativeParentWidget();
        if (pNative != nullptr)
            m_pWnd->GetImpl().Uncover(rgnUncovered.translated(-mapTo(pNative, ClientOrigin())));
    }
    return QFrame::eventFilter(pWatched, pEvent);
}

bool CWndWidget::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::WinIdChange || pEvent->type() == QEvent::ParentChange)
        WatchWindow();
    return QFrame::event(pEvent);
}

void CWndWidget::resizeEvent(QResizeEvent* pEvent)
{
    QFrame::resizeEvent(pEvent);
    if (m_pWnd == nullptr)
        return;
    QSize size = contentsRect().size();
    m_pWnd->GetImpl().SyncClientSize(size);
    m_pWnd->SendMessage(
        WM_SIZE, 0,
        static_cast<LPARAM>(((size.height() & 0xFFFF) << 16) | (size.width() & 0xFFFF)));
}

void CWndWidget::Mouse(QMouseEvent* pEvent, UINT nBase)
{
    if (m_pWnd == nullptr)
        return;
    UINT nOffset = 0;
    switch (pEvent->button())
    {
    case Qt::LeftButton:
        nOffset = 0;
        break;
    case Qt::RightButton:
        nOffset = WM_RBUTTONDOWN - WM_LBUTTONDOWN;
        break;
    case Qt::MiddleButton:
        nOffset = WM_MBUTTONDOWN - WM_LBUTTONDOWN;
        break;
    default:
        return;
    }
    // The frame drawn around the client area (a view's sunken edge) is no
    // part of the window's client: a press there is nobody's.
    const QPoint ptWidget = pEvent->position().toPoint();
    pEvent->accept();
    if (!contentsRect().contains(ptWidget))
        return;
    QPoint pt = ptWidget - ClientOrigin();
    AfxWndBridge::DispatchMouseEvent(*m_pWnd, nBase + nOffset, pt, pEvent->buttons(),
                                     pEvent->modifiers());
}

void CWndWidget::mousePressEvent(QMouseEvent* pEvent)
{
    Mouse(pEvent, WM_LBUTTONDOWN);
}

void CWndWidget::mouseReleaseEvent(QMouseEvent* pEvent)
{
    Mouse(pEvent, WM_LBUTTONUP);
}

void CWndWidget::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    UINT nBase = WM_LBUTTONDOWN;
    if (m_pWnd != nullptr && (m_pWnd->GetImpl().m_nClassStyle & CS_DBLCLKS) != 0)
        nBase = WM_LBUTTONDBLCLK;
    Mouse(pEvent, nBase);
}

void CWndWidget::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (m_pWnd == nullptr || !contentsRect().contains(pEvent->position().toPoint()))
        return;
    QPoint pt = pEvent->position().toPoint() - ClientOrigin();
    AfxWndBridge::DispatchMouseEvent(*m_pWnd, WM_MOUSEMOVE, pt, pEvent->buttons(),
                                     pEvent->modifiers());
}

void CWndWidget::closeEvent(QCloseEvent* pEvent)
{
    pEvent->ignore();
    if (m_pWnd != nullptr)
        m_pWnd->SendMessage(WM_CLOSE);
}
