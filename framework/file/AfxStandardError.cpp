/*
 * Waits up to 1000 ms for standard error to accept output, then writes the line with SIGPIPE
 * ignored and restores the previous handling.
 */
#include "framework/file/AfxStandardError.h"

#include <csignal>
#include <poll.h>
#include <unistd.h>

void AfxSayOnStandardError(const std::string& strText)
{
    const std::string strLine = strText + "\n";
    pollfd pfd = {STDERR_FILENO, POLLOUT, 0};
    // poll also returns 1 for an error or hang-up alone, so POLLOUT is checked separately.
    if (::poll(&pfd, 1, 1000) != 1 || (pfd.revents & POLLOUT) == 0)
        return;
    struct sigaction ignore = {};
    struct sigaction previous = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previous);
    for (std::size_t nDone = 0; nDone < strLine.size();)
    {
        const ssize_t nWritten =
            ::write(STDERR_FILENO, strLine.data() + nDone, strLine.size() - nDone);
        // With SIGPIPE ignored, a vanished reader shows up as a failed write, which ends the loop.
        if (nWritten <= 0)
            break;
        nDone += static_cast<std::size_t>(nWritten);
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
}
