#pragma once

// The caption of a floating bar's small frame: its text, the window menu on
// a right click, a close box; dragging moves the frame, a double click docks
// the bar.

#include "framework/ui/frame/CFrameDrag.h"

#include <QString>
#include <QWidget>

class CMiniDockFrameWnd;
class QToolButton;

class CMiniDockCaption : public QWidget
{
public:
    CMiniDockCaption(CMiniDockFrameWnd& wnd, QWidget* pParent);

    QString m_strText;

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    CMiniDockFrameWnd& m_wnd;
    QToolButton* m_pClose = nullptr;
    CFrameDrag m_drag;
};
