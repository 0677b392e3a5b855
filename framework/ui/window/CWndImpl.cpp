/*
 * Turns Qt mouse events into window messages and keeps account of what a window still has to
 * paint. SyncClientSize and Uncover fill the invalid and erase regions; BeginPaint empties them
 * during a paint event, erases what asks for it and returns the area to draw.
 */
#include "framework/ui/window/CWndImpl.h"

#include "framework/ui/base/AfxQt.h"
#include "framework/ui/base/CIdleRequest.h"
#include "framework/ui/window/CWndWidget.h"

#include <QApplication>
#include <QPainter>

namespace
{

UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT nFlags = 0;
    if (buttons & Qt::LeftButton)
        nFlags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        nFlags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        nFlags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        nFlags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        nFlags |= MK_CONTROL;
    return nFlags;
}

} // namespace

void CWnd::Impl::SyncClientSize(QSize size)
{
    // An unchanged size must return here, or the regions gathered so far would grow to the whole
    // client area.
    if (m_sizeClient == size)
        return;
    m_sizeClient = size;
    m_rgnInvalid = QRegion(QRect(QPoint(0, 0), size));
    m_rgnErase = m_rgnInvalid;
    m_record.Forget();
}

void CWnd::Impl::Uncover(const QRegion& rgn)
{
    auto* pOwn = dynamic_cast<CWndWidget*>(m_pWidget.data());
    if (pOwn == nullptr)
        return;
    SyncClientSize(pOwn->contentsRect().size());
    // Clipped after SyncClientSize, so that the present size counts.
    const QRegion rgnClient = rgn & QRect(QPoint(0, 0), m_sizeClient);
    if (rgnClient.isEmpty())
        return;
    m_rgnInvalid += rgnClient;
    m_rgnErase += rgnClient;
    pOwn->update(rgnClient.translated(pOwn->ClientOrigin()));
}

QColor CWnd::Impl::BackgroundColor() const
{
    // A widget with a palette of its own is erased in its own colour; the application's palette
    // serves only without a widget.
    if (m_pWidget != nullptr)
        return m_pWidget->palette().color(QPalette::Base);
    return QApplication::palette().color(QPalette::Base);
}

QObject* AfxGetReceiver(CWnd& wnd)
{
    return wnd.GetImpl().m_pReceiver.get();
}

// The widget bridge

bool AfxWndBridge::DispatchMouseEvent(CWnd& wnd, UINT message, QPoint ptClient,
                                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QPointer<QWidget> pWidget = wnd.GetImpl().m_pWidget.data();
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN)
    {
        QWidget* pTop = pWidget->window();
        CWnd* pTopWnd = AfxWndFromWidget(pTop);
        // Sent before the button message, as the answer decides whether to activate and whether
        // the click goes on. The button message sits above HTCLIENT in lParam, as OnWndMsg unpacks
        // it.
        LRESULT nActivate =
            wnd.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(pTopWnd),
                            static_cast<LPARAM>((static_cast<UINT>(message) << 16) | HTCLIENT));
        if (pWidget == nullptr)
            return true;
        if ((nActivate == MA_ACTIVATE || nActivate == MA_ACTIVATEANDEAT) &&
            QApplication::activeWindow() != pTop)
            pTop->activateWindow();
        if (nActivate == MA_ACTIVATEANDEAT || nActivate == 4 /* no activation, eaten */)
            return true;
    }
    // A pointer move asks for an idle pass only when the window handles it.
    if (message == WM_MOUSEMOVE && wnd.FindMessageEntry(WM_MOUSEMOVE) != nullptr)
        CIdleRequest::Request();
    CPoint point(ptClient.x(), ptClient.y());
    // Each coordinate travels in 16 bits, and negative ones survive: x -3 is packed as 0xFFFD and
    // unpacked as -3.
    wnd.SendMessage(message, MouseFlags(buttons, modifiers), AfxMakePointParam(point));
    return true;
}

QRegion AfxWndBridge::BeginPaint(CWnd& wnd)
{
    CWnd::Impl& impl = wnd.GetImpl();
    // Both regions are left alone, so the real paint still finds them.
    if (impl.m_bRecording)
        return QRegion(QRect(QPoint(0, 0), impl.m_sizeClient));
    QPainter* pPainter = impl.m_pPaintPainter;
    if (pPainter == nullptr)
        return QRegion();
    QRegion rgnPaint = impl.m_rgnInvalid;
    QRegion rgnErase = impl.m_rgnErase & rgnPaint;
    // Emptied before the handler draws, so that an area invalidated while painting waits for the
    // next paint.
    impl.m_rgnInvalid = QRegion();
    impl.m_rgnErase = QRegion();
    // Added, not assigned, so that several calls within one paint add up.
    impl.m_rgnPainting += rgnPaint;
    impl.m_rgnErasing += rgnErase;
    if (!rgnErase.isEmpty())
    {
        const QColor background = impl.BackgroundColor();
        for (const QRect& rc : rgnErase)
            pPainter->fillRect(rc, background);
    }
    return rgnPaint;
}
