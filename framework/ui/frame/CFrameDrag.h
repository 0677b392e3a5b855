#pragma once

// Moving the small frame of a floating bar with the mouse, from its caption
// or from a part of the bar that is no button: the frame follows the pointer,
// and a release over an edge of the main frame docks the bar there. On
// Wayland a window cannot place itself, so the compositor moves it
// (startSystemMove).

#include <QPoint>

class CMiniDockFrameWnd;
class QWidget;

class CFrameDrag
{
public:
    explicit CFrameDrag(CMiniDockFrameWnd& wnd) : m_wnd(wnd) {}

    void Press(QWidget& widget, QPoint ptGlobal);
    void Move(QWidget& widget, QPoint ptGlobal);
    void Release(QPoint ptGlobal);
    void Cancel() { m_bDragging = false; }
    bool IsDragging() const { return m_bDragging; }

private:
    CMiniDockFrameWnd& m_wnd;
    bool m_bDragging = false;
    QPoint m_ptOffset;
};
