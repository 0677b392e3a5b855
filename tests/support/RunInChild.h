#pragma once

#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs fn in a forked child and returns the text it answered; bOk tells
// whether the child ran to its end and handed the whole answer over.
inline std::string RunInChild(const std::function<std::string()>& fn, bool& bOk)
{
    bOk = false;
    int fds[2];
    if (::pipe(fds) != 0)
        return "no pipe";
    const pid_t pid = ::fork();
    if (pid < 0)
    {
        ::close(fds[0]);
        ::close(fds[1]);
        return "no fork";
    }
    if (pid == 0)
    {
        ::close(fds[0]);
        const std::string strAnswer = fn();
        const ssize_t n = ::write(fds[1], strAnswer.data(), strAnswer.size());
        ::_exit(n == static_cast<ssize_t>(strAnswer.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string strAnswer;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        strAnswer.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    bOk = WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
    return strAnswer;
}
