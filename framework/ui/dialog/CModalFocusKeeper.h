#pragma once

// Qt side: keeps the keyboard with the running modal box. The window manager
// may give the focus to a window that the box blocks (its owner, a floating
// bar of the owner) when the user clicks it; the owner is meant to behave as
// disabled, so the box comes back to the front and takes the focus again.

#include <QObject>

class QWindow;

class CModalFocusKeeper : public QObject
{
public:
    // Watches the application's focus window while it lives.
    CModalFocusKeeper();

    // The modal box that window is blocked by, or null when it takes input.
    static QWidget* BlockingModal(QWindow* pWindow);

private:
    void OnFocusWindowChanged(QWindow* pWindow);
};
