#include "framework/ui/window/CWndWidget.h"

#include "framework/ui/window/CWndImpl.h"

#include <QCloseEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <QtMath>

#include <optional>

CWndWidget::CWndWidget(CWnd* pWnd, QWidget* pParent) : QFrame(pParent), m_pWnd(pWnd)
{
    setMouseTracking(true);
    // Qt does not clear the widget before a paint: the paint handler draws
    // over the picture (the backing store's pixels or the widget's image).
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setFrameStyle(QFrame::NoFrame);
    setCursor(Qt::ArrowCursor);
}

bool CWndWidget::KeepsPicture()
{
    // X11 and the offscreen platform keep one image of the window between
    // paints and clear nothing of an opaque window; Wayland's buffers are
    // cleared where repainted, and other platforms promise nothing.
    static const bool bPlatformKeeps =
        QGuiApplication::platformName() == "xcb" || QGuiApplication::platformName() == "offscreen";
    return s_bKeepPicturesAlways || !bPlatformKeeps;
}

void CWndWidget::paintEvent(QPaintEvent* pEvent)
{
    if (m_pWnd != nullptr)
    {
        QPointer<CWndWidget> pGuard(this);
        PaintClient(pEvent->region());
        if (pGuard == nullptr)
            return;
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

void CWndWidget::PaintClient(const QRegion& rgnEvent)
{
    CWnd::Impl& impl = m_pWnd->GetImpl();
    impl.SyncClientSize(contentsRect().size());
    const QRect rcClient(QPoint(0, 0), impl.m_sizeClient);
    const QRegion rgnAsked = rgnEvent.translated(-ClientOrigin()) & rcClient;
    const bool bOwnPicture = KeepsPicture() && !rcClient.isEmpty();
    if (bOwnPicture)
    {
        if (!PreparePicture(rgnAsked))
            return;
    }
    else
    {
        m_imgPicture = QImage();
        // What Qt asks for beyond the window's invalid area has lost its
        // pixels (a sibling moved away, a grab): it is erased and redrawn.
        impl.m_rgnErase += rgnAsked - impl.m_rgnInvalid;
        impl.m_rgnInvalid += rgnAsked;
    }
    if (!impl.m_rgnInvalid.isEmpty())
    {
        const QRegion rgnPainted = impl.m_rgnInvalid;
        QPainter painter;
        if (bOwnPicture)
        {
            painter.begin(&m_imgPicture);
        }
        else
        {
            painter.begin(this);
            painter.translate(ClientOrigin());
        }
        if (!RunPaintHandler(&painter))
            return;
        // Painted beyond what Qt asked for: shown by the next paint.
        if (bOwnPicture)
        {
            if (const QRegion rgnBeyond = rgnPainted - rgnAsked; !rgnBeyond.isEmpty())
                update(rgnBeyond.translated(ClientOrigin()));
        }
    }
    if (bOwnPicture)
    {
        QPainter painter(this);
        painter.setClipRegion(rgnAsked.translated(ClientOrigin()));
        painter.drawImage(ClientOrigin(), m_imgPicture);
    }
}

bool CWndWidget::PreparePicture(const QRegion& rgnAsked)
{
    CWnd::Impl& impl = m_pWnd->GetImpl();
    const QRect rcClient(QPoint(0, 0), impl.m_sizeClient);
    // A picture of a new size or scale starts out erased.
    const qreal dDpr = devicePixelRatioF();
    const QSize sizeDevice(qCeil(rcClient.width() * dDpr), qCeil(rcClient.height() * dDpr));
    if (m_imgPicture.size() != sizeDevice || m_imgPicture.devicePixelRatio() != dDpr)
    {
        m_imgPicture = QImage(sizeDevice, QImage::Format_RGB32);
        m_imgPicture.setDevicePixelRatio(dDpr);
        impl.m_rgnInvalid = rcClient;
        impl.m_rgnErase = rcClient;
        impl.m_record.Forget();
    }
    // What Qt asks for beyond the window's invalid area (a sibling moved
    // away) is shown from the picture, and erased and redrawn where that is
    // out of date, as an uncovered part is.
    const QRegion rgnBeyond = rgnAsked - impl.m_rgnInvalid;
    if (rgnBeyond.isEmpty())
        return true;
    const std::optional<QRegion> rgnStale = OutOfDate(rgnBeyond);
    if (!rgnStale)
        return false;
    impl.m_rgnErase += *rgnStale;
    impl.m_rgnInvalid += *rgnStale;
    return true;
}

bool CWndWidget::RunPaintHandler(QPainter* pPainter)
{
    CWnd::Impl& impl = m_pWnd->GetImpl();
    impl.m_record.BeginRun();
    impl.m_rgnPainting = QRegion();
    impl.m_rgnErasing = QRegion();
    impl.m_pPaintPainter = pPainter;
    impl.m_bRecording = pPainter == nullptr;
    QPointer<CWndWidget> pGuard(this);
    m_pWnd->SendMessage(WM_PAINT);
    if (pGuard == nullptr || m_pWnd == nullptr)
        return false;
    CWnd::Impl& after = m_pWnd->GetImpl();
    after.m_pPaintPainter = nullptr;
    after.m_bRecording = false;
    after.m_record.EndRun(after.m_rgnPainting, after.m_rgnErasing,
                          QRect(QPoint(0, 0), after.m_sizeClient));
    after.m_nTurnOfRun = AfxProgramTurns();
    return true;
}

void CWndWidget::Uncover(const QRegion& rgn)
{
    CWnd::Impl& impl = m_pWnd->GetImpl();
    impl.SyncClientSize(contentsRect().size());
    const QRegion rgnClient = rgn & QRect(QPoint(0, 0), impl.m_sizeClient);
    if (rgnClient.isEmpty())
        return;
    if (const std::optional<QRegion> rgnStale = OutOfDate(rgnClient))
        m_pWnd->GetImpl().Uncover(*rgnStale);
}

std::optional<QRegion> CWndWidget::OutOfDate(const QRegion& rgnClient)
{
    // Where the picture shows what the paint handler drew last, it is shown
    // again as it is, unless the handler now draws something else there:
    // the run that tells draws nothing, and is needed only when the program
    // had a turn since the handler last ran (Qt hands one uncovering over
    // twice, as a paint and as an expose event).
    const CWnd::Impl& impl = m_pWnd->GetImpl();
    if (rgnClient.intersects(impl.m_record.Fresh()) && impl.m_nTurnOfRun != AfxProgramTurns() &&
        !RunPaintHandler(nullptr))
        return std::nullopt;
    return rgnClient - m_pWnd->GetImpl().m_record.Fresh();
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
    // The window system uncovered part of the window: Qt shows what its
    // backing store holds there, which is erased and redrawn where it is
    // out of date. Qt hands a window that is already shown the uncovered
    // region as a paint event first, then as an expose event when nothing
    // took the paint event.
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
        {
            QPointer<CWndWidget> pGuard(this);
            Uncover(rgnUncovered.translated(-mapTo(pNative, ClientOrigin())));
            if (pGuard == nullptr)
                return false;
        }
    }
    return QFrame::eventFilter(pWatched, pEvent);
}

bool CWndWidget::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::WinIdChange || pEvent->type() == QEvent::ParentChange)
        WatchWindow();
    // A new window colour: no part of the picture shows the background the
    // paint would erase to now.
    if (pEvent->type() == QEvent::PaletteChange && m_pWnd != nullptr)
        m_pWnd->GetImpl().m_record.Forget();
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
