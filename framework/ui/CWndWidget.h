#pragma once

// The widget of a window that CWnd::CreateEx makes (views and other child
// windows): it turns mouse, paint, size and close events into window messages,
// paints inside its optional sunken client edge, and has the parts of the
// client area that the window system uncovers erased and redrawn.

#include "framework/core/AfxTypes.h"

#include <QFrame>
#include <QPointer>
#include <QWindow>

class CWnd;

class CWndWidget : public QFrame
{
public:
    CWndWidget(CWnd* pWnd, QWidget* pParent);

    CWnd* GetWnd() const { return m_pWnd; }
    // The window is going away; later events are left to Qt.
    void Detach() { m_pWnd = nullptr; }
    // The client area's origin in widget coordinates (inside the edge).
    QPoint ClientOrigin() const { return contentsRect().topLeft(); }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    bool event(QEvent* pEvent) override;
    // Watches the expose events of the native window that shows the widget.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Mouse(QMouseEvent* pEvent, UINT nBase);
    void WatchWindow();

    CWnd* m_pWnd;
    QPointer<QWindow> m_pWatchedWindow;
};
