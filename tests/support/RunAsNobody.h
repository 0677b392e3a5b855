#pragma once

#include <functional>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs fnCheck in a child process that has become the user nobody, as
// setpriv --reuid=nobody --regid=nogroup --clear-groups does; its answer is
// empty when everything held, else what went wrong.
inline std::string RunAsNobody(const std::function<std::string()>& fnCheck)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "no pipe";
    const pid_t pid = ::fork();
    if (pid < 0)
        return "no fork";
    if (pid == 0)
    {
        ::close(fds[0]);
        std::string strAnswer;
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            strAnswer = "cannot become nobody";
        else
            strAnswer = fnCheck();
        if (strAnswer.empty())
            strAnswer = "ok";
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
    if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
        return "the child failed: " + strAnswer;
    return strAnswer == "ok" ? std::string() : strAnswer;
}
