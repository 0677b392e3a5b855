#pragma once

#include <csignal>
#include <memory>

class QSocketNotifier;

// While it lives, SIGTERM and SIGHUP (how a logout or a service manager asks
// a program to stop) end the program as the end of the desktop session
// does: unsaved changes go to recovery files (CWinApp::KeepUnsavedDocuments),
// the message loop is asked to quit, which closes the documents without a
// question, and the exit step then runs. The handler only writes a byte to a
// pipe; the loop reads it and does the rest.
//
// When the program is ended from outside the loop (Qt exits the process when
// its display connection breaks), unsaved changes are kept the same way and
// the exit step is run on the way out as long as a loop is marked running
// (SetLoopRunning).
class CSessionSignals
{
public:
    CSessionSignals();
    ~CSessionSignals();
    CSessionSignals(const CSessionSignals&) = delete;
    CSessionSignals& operator=(const CSessionSignals&) = delete;

    // Marks the span in which an exit of the process skips the exit step.
    static void SetLoopRunning(bool bRunning);

private:
    int m_fdRead = -1;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
    struct sigaction m_oldTerm
    {
    };
    struct sigaction m_oldHup
    {
    };
};
