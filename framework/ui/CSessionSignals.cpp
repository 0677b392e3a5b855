#include "framework/ui/CSessionSignals.h"

#include "framework/app/CWinApp.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// The pipe's end that the handler writes; -1 while none is installed.
volatile sig_atomic_t g_fdSignalWrite = -1;
bool g_bLoopRunning = false;

void OnSignal(int nSignal)
{
    // The signal may land between a failed call and the check of its errno, which write() could
    // overwrite.
    const int nSavedErrno = errno;
    const char cSignal = static_cast<char>(nSignal);
    if (g_fdSignalWrite >= 0)
    {
        // A full pipe already holds a request to quit.
        [[maybe_unused]] const ssize_t n = ::write(g_fdSignalWrite, &cSignal, 1);
    }
    errno = nSavedErrno;
}

void RunExitStepOnExit()
{
    if (!g_bLoopRunning)
        return;
    g_bLoopRunning = false;
    if (CWinApp* pApp = AfxGetApp())
    {
        pApp->KeepUnsavedDocuments();
        pApp->ExitInstance();
    }
}
} // namespace

CSessionSignals::CSessionSignals()
{
    static const bool s_bRegistered = std::atexit(RunExitStepOnExit) == 0;
    (void)s_bRegistered;

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_fdRead = fds[0];
    g_fdSignalWrite = fds[1];
    m_pNotifier = std::make_unique<QSocketNotifier>(m_fdRead, QSocketNotifier::Read);
    QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, m_pNotifier.get(),
                     [this]
                     {
                         char buffer[16];
                         while (::read(m_fdRead, buffer, sizeof buffer) > 0)
                         {
                         }
                         // Nobody is asked: what was not saved is kept aside,
                         // and the loop ends without closing the windows first
                         // (Qt's quit() would close them, which asks about a
                         // document that could not be kept).
                         if (CWinApp* pApp = AfxGetApp())
                             pApp->KeepUnsavedDocuments();
                         QCoreApplication::exit(0);
                     });

    struct sigaction action
    {
    };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &m_oldTerm);
    ::sigaction(SIGHUP, &action, &m_oldHup);
}

CSessionSignals::~CSessionSignals()
{
    if (m_fdRead < 0)
        return;
    ::sigaction(SIGTERM, &m_oldTerm, nullptr);
    ::sigaction(SIGHUP, &m_oldHup, nullptr);
    // The old handlers are back by now. The notifier goes before its descriptor is closed, and the
    // global is reset before the write end is.
    m_pNotifier.reset();
    const int fdWrite = g_fdSignalWrite;
    g_fdSignalWrite = -1;
    ::close(fdWrite);
    ::close(m_fdRead);
}

void CSessionSignals::SetLoopRunning(bool bRunning)
{
    g_bLoopRunning = bRunning;
}
