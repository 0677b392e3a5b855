#pragma once

// The main-window widget of a frame: closing it asks the frame (WM_CLOSE),
// keys go through the frame's accelerator table (F10 selects the menu bar),
// size changes become WM_SIZE.

#include "framework/ui/window/CWndBackLink.h"

#include <QMainWindow>

class CFrameWnd;

class CFrameWidget : public QMainWindow, public CWndBackLink
{
public:
    explicit CFrameWidget(CFrameWnd* pFrame);

    CFrameWnd* GetFrame() const { return m_pFrame; }
    void Detach() override { m_pFrame = nullptr; }

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // Gives the keyboard to the menu bar (F10); false without one.
    bool SelectMenuBar();

    CFrameWnd* m_pFrame;
};
