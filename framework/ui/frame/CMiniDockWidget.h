#pragma once

// The window of a floating bar's small frame: a tool window above the main
// frame, a thin border that resizes the bar's layout, the caption and the bar
// below it.

#include "framework/ui/frame/CFrameDrag.h"

#include <QRect>
#include <QSize>
#include <QWidget>

class CMiniDockCaption;
class CMiniDockFrameWnd;
class QVBoxLayout;

class CMiniDockWidget : public QWidget
{
public:
    // A tool window of the main frame that never takes the focus: the main
    // frame keeps the keyboard, and with it its accelerators and menu keys.
    CMiniDockWidget(CMiniDockFrameWnd& wnd, QWidget* pOwner);

    CMiniDockCaption* m_pCaption = nullptr;
    QWidget* m_pClient = nullptr;
    QVBoxLayout* m_pClientLayout = nullptr;

protected:
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    // A press that reaches the window itself is on its border (resizing) or
    // on a part of the bar that is no button (moving, as the caption does).
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    enum Edge
    {
        Left = 1,
        Top = 2,
        Right = 4,
        Bottom = 8,
    };
    int EdgesAt(QPoint pt) const;

    CMiniDockFrameWnd& m_wnd;
    CFrameDrag m_drag;
    int m_nEdges = 0;
    QRect m_rcStart;
    QPoint m_ptStart;
    QSize m_sizeExtra; // the caption and border around the bar, at the press
};
