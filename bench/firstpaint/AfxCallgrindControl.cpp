// Zeroes and dumps callgrind's counters of the program the hook is preloaded
// into, on commands from bench/interact.sh, so that a batch of events can be
// counted alone. With DOLMI_BENCH_CG_FIFO set, a thread started before main
// reads lines from that FIFO: "d NAME" dumps the counters of every thread
// under the name NAME and zeroes them, "z" zeroes this thread's. After each command it appends the
// line to the file DOLMI_BENCH_CG_ACK. The counts include this thread's own few instructions
// between two dumps (plain read and write calls); the script measures them
// with nothing between and takes them off.
#include <valgrind/callgrind.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace
{
struct CCommandFiles
{
    const char* pszFifo;
    int fdAck;
};

void* ReadCommands(void* pvFiles)
{
    const auto* pFiles = static_cast<const CCommandFiles*>(pvFiles);
    char szLine[256];
    for (;;)
    {
        // Each writer opens, writes one line and closes; open again after it.
        const int fd = ::open(pFiles->pszFifo, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        std::size_t nUsed = 0;
        for (;;)
        {
            const ssize_t nRead = ::read(fd, szLine + nUsed, sizeof szLine - 1 - nUsed);
            if (nRead <= 0)
                break;
            nUsed += static_cast<std::size_t>(nRead);
        }
        ::close(fd);
        szLine[nUsed] = '\0';
        szLine[std::strcspn(szLine, "\n")] = '\0';
        if (std::strcmp(szLine, "z") == 0)
            CALLGRIND_ZERO_STATS;
        else if (std::strncmp(szLine, "d ", 2) == 0)
            CALLGRIND_DUMP_STATS_AT(szLine + 2);
        else
            continue;
        const std::size_t nLength = std::strlen(szLine);
        szLine[nLength] = '\n';
        if (::write(pFiles->fdAck, szLine, nLength + 1) < 0)
            return nullptr;
    }
}

__attribute__((constructor)) void StartCommandThread()
{
    const char* pszFifo = std::getenv("DOLMI_BENCH_CG_FIFO");
    const char* pszAck = std::getenv("DOLMI_BENCH_CG_ACK");
    if (pszFifo == nullptr || pszAck == nullptr || !RUNNING_ON_VALGRIND)
        return;
    static CCommandFiles files{pszFifo, ::open(pszAck, O_WRONLY | O_APPEND | O_CLOEXEC)};
    if (files.fdAck < 0)
        return;
    pthread_t thread{};
    if (pthread_create(&thread, nullptr, ReadCommands, &files) == 0)
        pthread_detach(thread);
}
} // namespace
