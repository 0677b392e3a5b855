#pragma once

#include "tests/support/RunInChild.h"

#include <functional>
#include <grp.h>
#include <string>
#include <unistd.h>

// Runs fnCheck in a child process that has become the user nobody, as
// setpriv --reuid=nobody --regid=nogroup --clear-groups does; its answer is
// empty when everything held, else what went wrong.
inline std::string RunAsNobody(const std::function<std::string()>& fnCheck)
{
    bool bOk = false;
    const std::string strAnswer = RunInChild(
        [&]() -> std::string
        {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                return "cannot become nobody";
            const std::string strFailure = fnCheck();
            return strFailure.empty() ? "ok" : strFailure;
        },
        bOk);
    if (!bOk)
        return "the child failed: " + strAnswer;
    return strAnswer == "ok" ? std::string() : strAnswer;
}
