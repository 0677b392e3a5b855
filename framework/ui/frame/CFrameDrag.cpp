#include "framework/ui/frame/CFrameDrag.h"

#include "framework/ui/frame/CControlBar.h"
#include "framework/ui/frame/CMiniDockFrameWnd.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

void CFrameDrag::Press(QWidget& widget, QPoint ptGlobal)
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

void CFrameDrag::Move(QWidget& widget, QPoint ptGlobal)
{
    if (m_bDragging)
        widget.window()->move(ptGlobal - m_ptOffset);
}

void CFrameDrag::Release(QPoint ptGlobal)
{
    if (!m_bDragging)
        return;
    m_bDragging = false;
    UINT nDockBarID = m_wnd.DockBarFromPoint(CPoint(ptGlobal.x(), ptGlobal.y()));
    if (nDockBarID != 0)
        m_wnd.GetBar()->Dock(nDockBarID); // destroys nothing: the frame stays for later
}
