#pragma once

#include <QMainWindow>

class CBaselineView;

// The baseline's main window: what a plain Qt Widgets program builds to show
// the same kind of window as Dolmi's frame. A menu bar of four menus, a tool
// bar of eight buttons, a status bar of a message pane and three indicators,
// and the point view in the middle.
class CBaselineFrame : public QMainWindow
{
public:
    CBaselineFrame();

    CBaselineView* GetView() const { return m_pView; }

private:
    void CreateMenusAndToolBar();
    void CreateStatusBar();

    CBaselineView* m_pView;
};
