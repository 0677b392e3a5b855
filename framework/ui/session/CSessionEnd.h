#pragma once

#include "framework/ui/session/CSessionSignals.h"

#include <QObject>

// How the program ends when its session ends under it: the desktop session
// ends (Qt's quit request, which it takes over), a stop signal comes
// (CSessionSignals), or the display connection is lost.
//
// A request first closes every menu and every modal box, nested or not, with
// the answer of its close box (Cancel, or OK where that is the only button),
// and a box asked for from then on gives that answer without showing; so
// every caller returns as after that click. Once the main loop runs with no
// box or other loop nested in it, End runs, once: the main window gets
// WM_ENDSESSION, so the documents close without a question
// (CWinApp::CloseAllDocuments with bEndSession, the one place where a
// document ends with the session), the window goes with them and the loop
// ends. The exit step follows in AfxWinMain as after any run, with its exit
// code. A request during start-up only closes the boxes: start-up then ends
// as it does after their answer, and a loop started afterwards ends at once.
//
// A lost display ends the process from inside Qt (exit(), wherever the
// program is). On the way out End, without closing any window, and the exit
// step run on the live objects, and the process ends at once with status 1,
// without running the destructors of the objects that the abandoned callers
// still hold.
class CSessionEnd : public QObject
{
public:
    // One while the program runs (AfxWinMain); it catches the stop signals
    // and the application's quit requests.
    CSessionEnd();
    ~CSessionEnd() override;
    CSessionEnd(const CSessionEnd&) = delete;
    CSessionEnd& operator=(const CSessionEnd&) = delete;

    // Asks for the end of the session; from the event loop.
    static void Request();
    // Whether the end of the session has been asked for.
    static bool IsEnding();

    // Marks the application's main loop (Run). When it ended with an end
    // asked for but not yet run (Qt ended it), End runs now.
    void SetLoopRunning(bool bRunning);
    // The exit step runs now; a process that ends from here on ends as usual.
    void SetExitStepRunning() { m_bExitStepRun = true; }

    // Qt's own quit (the session manager's end of the session) would close
    // every window at once, also under a running box: it becomes a request.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void TryEnd();
    // The end of the session, once; bDisplay false: the display is gone, and
    // only what needs none of it is done.
    void End(bool bDisplay);
    static void CloseBoxes();
    static void OnProcessExit();

    CSessionSignals m_signals;
    QObject m_endContext; // the connections that wait for the main loop
    bool m_bRequested = false;
    bool m_bEnded = false;
    bool m_bLoopRunning = false;
    bool m_bExitStepRun = false;
};
