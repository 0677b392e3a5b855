#pragma once

// Qt side: whether the event loop owes the program an idle pass. Installed on
// the application, it notes every event that can change what an update
// handler finds. Painting changes nothing of it, nor does the pointer
// crossing a widget's edge, nor a pointer move by itself: a move asks for a
// pass only where a window's handler takes it
// (AfxWndBridge::DispatchMouseEvent). State that changes without any event
// (a report read by a native event filter) asks with Request.

#include <QObject>

class CIdleRequest : public QObject
{
public:
    CIdleRequest();
    ~CIdleRequest() override;

    static void Request() { s_bPending = true; }
    // Whether a pass is owed; the answer clears it.
    static bool Take();

    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    static inline bool s_bPending = false;
};
