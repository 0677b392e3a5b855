/*
 * Carries a stop signal from its handler into the Qt event loop through a pipe. The constructor
 * makes the pipe and its notifier before it installs the handlers, and the destructor goes back in
 * reverse. The handler gets no object, so the write end is a variable of the file and serves one
 * instance at a time.
 */
#include "framework/ui/session/CSessionSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// The pipe's end that the handler writes; -1 while none is installed.
volatile sig_atomic_t g_fdSignalWrite = -1;

void OnSignal(int nSignal)
{
    // The write may change errno under the code that the signal interrupted.
    const int nSavedErrno = errno;
    const char cSignal = static_cast<char>(nSignal);
    if (g_fdSignalWrite >= 0)
    {
        // A full pipe already holds a request to stop.
        [[maybe_unused]] const ssize_t n = ::write(g_fdSignalWrite, &cSignal, 1);
    }
    errno = nSavedErrno;
}
} // namespace

CSessionSignals::CSessionSignals(std::function<void()> fnOnStop) : m_fnOnStop(std::move(fnOnStop))
{
    int fds[2];
    // Non-blocking at both ends: a full pipe must not stall the handler, and the reading loop must
    // stop once the pipe is empty.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_fdRead = fds[0];
    g_fdSignalWrite = fds[1];
    m_pNotifier = std::make_unique<QSocketNotifier>(m_fdRead, QSocketNotifier::Read);
    QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, m_pNotifier.get(),
                     [this]
                     {
                         char buffer[16];
                         // Emptied before the call, so signals that came close together make one
                         // call.
                         while (::read(m_fdRead, buffer, sizeof buffer) > 0)
                         {
                         }
                         if (m_fnOnStop)
                             m_fnOnStop();
                     });

    struct sigaction action
    {
    };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
    {
        // A signal that the program was started to ignore (nohup, a
        // background job of a shell) stays ignored.
        if (::sigaction(kSignals[i], nullptr, &m_oldActions[i]) != 0 ||
            m_oldActions[i].sa_handler == SIG_IGN)
            continue;
        ::sigaction(kSignals[i], &action, nullptr);
        m_bInstalled[i] = true;
    }
}

CSessionSignals::~CSessionSignals()
{
    if (m_fdRead < 0)
        return;
    // The old actions return before the pipe closes, so that a later signal does not write to a
    // closed descriptor.
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
    {
        if (m_bInstalled[i])
            ::sigaction(kSignals[i], &m_oldActions[i], nullptr);
    }
    m_pNotifier.reset();
    const int fdWrite = g_fdSignalWrite;
    g_fdSignalWrite = -1;
    ::close(fdWrite);
    ::close(m_fdRead);
}
