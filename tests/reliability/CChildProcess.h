#pragma once

#include "tests/support/TestTimeLimit.h"

#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// A forked process that runs one function of the test and reports back a
// text: empty when everything it checked held, else what went wrong. The
// child never returns into the test framework.
class CChildProcess
{
public:
    // Starts fnRun in a new process; fnRun's answer is the report. The child
    // is killed by an alarm when the test's time is up.
    explicit CChildProcess(const std::function<std::string()>& fnRun)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::close(fds[0]);
            ::alarm(TestTimeLimit::LeftSeconds());
            const std::string strReport = "report:" + fnRun();
            const ssize_t n = ::write(fds[1], strReport.data(), strReport.size());
            ::_exit(n == static_cast<ssize_t>(strReport.size()) ? 0 : 1);
        }
        ::close(fds[1]);
        m_fdReport = fds[0];
        if (m_pid < 0)
        {
            ::close(m_fdReport);
            m_fdReport = -1;
        }
    }
    ~CChildProcess() { Wait(); }
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Waits for the child; its report, or a description of how it ended
    // when it could not report.
    std::string Wait()
    {
        if (m_bWaited)
            return m_strResult;
        m_bWaited = true;
        if (m_pid <= 0)
            return m_strResult = "the child did not start";
        std::string strReport;
        char buffer[512];
        for (ssize_t n; (n = ::read(m_fdReport, buffer, sizeof buffer)) > 0;)
            strReport.append(buffer, static_cast<std::size_t>(n));
        ::close(m_fdReport);
        int nStatus = 0;
        ::waitpid(m_pid, &nStatus, 0);
        m_pid = 0;
        if (strReport.rfind("report:", 0) != 0 || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
            m_strResult = "the child ended with status " + std::to_string(nStatus) + strReport;
        else
            m_strResult = strReport.substr(7);
        return m_strResult;
    }

private:
    pid_t m_pid = -1;
    int m_fdReport = -1;
    bool m_bWaited = false;
    std::string m_strResult;
};
