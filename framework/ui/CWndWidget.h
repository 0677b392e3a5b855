#pragma once

// The widget of a window that CWnd::CreateEx makes (views and other child
// windows): it turns mouse, paint, size and close events into window messages
// and shows the window's picture inside its optional sunken client edge.

#include "framework/core/AfxTypes.h"

#include <QFrame>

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

private:
    void Mouse(QMouseEvent* pEvent, UINT nBase);

    CWnd* m_pWnd;
};
