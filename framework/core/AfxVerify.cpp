#include "framework/core/AfxVerify.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace
{
// One write(2) of a line built on the stack: the program is in a state it
// cannot trust, so no stream, no allocation and no lock stands in the way.
void WriteLine(const char* pszLine, std::size_t nLength)
{
    while (nLength > 0)
    {
        const ssize_t nWritten = ::write(STDERR_FILENO, pszLine, nLength);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return; // nowhere to tell: abort all the same
        pszLine += nWritten;
        nLength -= static_cast<std::size_t>(nWritten);
    }
}
} // namespace

void AfxCheckFailed(const char* lpszKind, const char* lpszFileName, int nLine,
                    const char* lpszCondition)
{
    char szLine[1024];
    const int nLength = std::snprintf(szLine, sizeof szLine, "%s:%d: %s: %s\n", lpszFileName, nLine,
                                      lpszKind, lpszCondition);
    if (nLength > 0)
    {
        const auto nFull = static_cast<std::size_t>(nLength);
        if (nFull >= sizeof szLine)
            szLine[sizeof szLine - 2] = '\n'; // a long condition is cut, the line still ends
        WriteLine(szLine, nFull < sizeof szLine ? nFull : sizeof szLine - 1);
    }
    std::abort();
}
