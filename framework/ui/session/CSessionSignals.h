#pragma once

#include <csignal>
#include <functional>
#include <iterator>
#include <memory>

class QSocketNotifier;

// While it lives, SIGTERM, SIGHUP and SIGINT (how a logout, a service manager
// or a terminal asks a program to stop) call fnOnStop from the event loop,
// never from the handler: the handler only writes a byte to a pipe, whose
// other end the loop reads. A signal that the program inherited as ignored
// (nohup, a background job) stays ignored.
class CSessionSignals
{
public:
    explicit CSessionSignals(std::function<void()> fnOnStop);
    ~CSessionSignals();
    CSessionSignals(const CSessionSignals&) = delete;
    CSessionSignals& operator=(const CSessionSignals&) = delete;

private:
    static constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

    int m_fdRead = -1;
    std::function<void()> m_fnOnStop;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
    struct sigaction m_oldActions[std::size(kSignals)]{};
    bool m_bInstalled[std::size(kSignals)] = {};
};
