// dolmi_xproxy: a proxy between X clients and the X server of $DISPLAY.
// It listens on a display number of its own, prints that number on its
// standard output once it listens, and hands every byte on unchanged, either
// at once or after a fixed delay each way (a display that far away). It
// counts what passes: requests, replies (each one a round trip that a client
// waited for, or will), events and errors. Like a display on another machine
// it offers no shared memory: the server's answer to the question for that
// extension says it is absent, so clients send their pictures on the wire.
//
//   dolmi_xproxy [--one-way-ms N] [--counts FILE]
//
// With --counts, FILE is rewritten whole after every change of the counts,
// as "requests R replies P events E errors X" on one line. Ends on SIGTERM
// or SIGINT.
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

struct Counts
{
    unsigned long long nRequests = 0, nReplies = 0, nEvents = 0, nErrors = 0;
};

volatile std::sig_atomic_t g_bStop = 0;

void OnStop(int)
{
    g_bStop = 1;
}

[[noreturn]] void Die(const std::string& strWhat)
{
    std::fprintf(stderr, "dolmi_xproxy: %s: %s\n", strWhat.c_str(), std::strerror(errno));
    std::exit(1);
}

std::uint32_t Pad4(std::uint32_t n)
{
    return (n + 3u) & ~3u;
}

// What both directions of one connection share: the byte order the client
// names in its first byte (the server uses it too), and the sequence numbers
// of the questions for the shared-memory extension, whose answers are turned
// into "not present".
struct LinkState
{
    bool bLittle = true;
    std::uint16_t nSequence = 0; // of the last request
    std::set<std::uint16_t> hidden;
};

// Splits one direction of an X connection into its messages and counts them.
class CStreamParser
{
public:
    CStreamParser(bool bFromClient, Counts& counts, LinkState& state)
        : m_bFromClient(bFromClient), m_counts(counts), m_state(state)
    {
    }

    // May change the bytes: an answer about the shared-memory extension.
    void Feed(std::uint8_t* p, std::size_t n)
    {
        while (n > 0)
        {
            if (m_nSkip > 0)
            {
                std::size_t nTake = std::min<std::size_t>(m_nSkip, n);
                m_nSkip -= nTake;
                p += nTake;
                n -= nTake;
                continue;
            }
            if (m_bHideThis && m_head.size() == 8)
                *p = 0; // the "present" byte of the answer
            m_head.push_back(*p++);
            --n;
            std::size_t nSize = MessageSize();
            if (nSize == 0)
                continue; // the header is not complete yet
            m_nSkip = nSize - m_head.size();
            m_head.clear();
            m_bSetupDone = true;
            m_bHideThis = false;
        }
    }

private:
    std::uint32_t Card16(std::size_t i) const
    {
        const std::uint32_t nFirst = m_head[i];
        const std::uint32_t nSecond = m_head[i + 1];
        return m_state.bLittle ? nFirst | (nSecond << 8) : (nFirst << 8) | nSecond;
    }
    std::uint32_t Card32(std::size_t i) const
    {
        return m_state.bLittle ? Card16(i) | (Card16(i + 2) << 16)
                               : (Card16(i) << 16) | Card16(i + 2);
    }

    // The whole message's size once enough of it is in, else 0; counts it.
    std::size_t MessageSize()
    {
        const std::size_t nHave = m_head.size();
        if (m_bFromClient)
        {
            if (!m_bSetupDone)
            {
                if (nHave == 1)
                    m_state.bLittle = m_head[0] == 'l';
                if (nHave < 12)
                    return 0;
                return 12 + Pad4(Card16(6)) + Pad4(Card16(8));
            }
            if (nHave < 4)
                return 0;
            std::size_t nLength = Card16(2);
            if (nLength == 0) // a big request: its length follows
            {
                if (nHave < 8)
                    return 0;
                nLength = Card32(4);
            }
            const std::size_t nSize = std::max<std::size_t>(nLength * 4, nHave);
            constexpr std::uint8_t kQueryExtension = 98;
            if (m_head[0] == kQueryExtension && nSize <= 64)
            {
                if (nHave < nSize)
                    return 0; // the name is wanted whole
                const std::string strName(
                    m_head.begin() + 8,
                    m_head.begin() + 8 +
                        static_cast<std::ptrdiff_t>(std::min<std::size_t>(Card16(4), nSize - 8)));
                if (strName == "MIT-SHM")
                    m_state.hidden.insert(static_cast<std::uint16_t>(m_state.nSequence + 1));
            }
            ++m_state.nSequence;
            ++m_counts.nRequests;
            return nSize;
        }
        if (!m_bSetupDone)
            return nHave < 8 ? 0 : 8 + std::size_t{Card16(6)} * 4;
        const std::uint8_t nType = m_head[0] & 0x7f;
        if (nHave == 4 && nType == 1)
            m_bHideThis = m_state.hidden.erase(static_cast<std::uint16_t>(Card16(2))) > 0;
        if (nHave < 32)
            return 0;
        if (nType == 0)
            ++m_counts.nErrors;
        else if (nType == 1)
            ++m_counts.nReplies;
        else
            ++m_counts.nEvents;
        if (nType == 1 || nType == 35) // replies and generic events run on
            return 32 + std::size_t{Card32(4)} * 4;
        return 32;
    }

    bool m_bFromClient;
    Counts& m_counts;
    LinkState& m_state;
    bool m_bSetupDone = false;
    bool m_bHideThis = false;
    std::vector<std::uint8_t> m_head;
    std::size_t m_nSkip = 0;
};

struct Chunk
{
    Clock::time_point due;
    std::vector<std::uint8_t> bytes;
};

// One client's connection: the client's socket, the server's, and what is
// on its way in each direction.
struct Link
{
    int fdClient = -1, fdServer = -1;
    LinkState state;
    std::unique_ptr<CStreamParser> pUp, pDown;
    std::deque<Chunk> toServer, toClient;
    bool bClosing = false;
};

sockaddr_un AbstractAddress(int nDisplay, socklen_t& len)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string strName = "/tmp/.X11-unix/X" + std::to_string(nDisplay);
    std::memcpy(addr.sun_path + 1, strName.data(), strName.size());
    len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + strName.size());
    return addr;
}

int ConnectServer(int nDisplay)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        Die("socket");
    socklen_t len = 0;
    sockaddr_un addr = AbstractAddress(nDisplay, len);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0)
        return fd;
    sockaddr_un path{};
    path.sun_family = AF_UNIX;
    std::snprintf(path.sun_path, sizeof path.sun_path, "/tmp/.X11-unix/X%d", nDisplay);
    if (connect(fd, reinterpret_cast<sockaddr*>(&path), sizeof path) == 0)
        return fd;
    close(fd);
    return -1;
}

// Listens on the first free display number from 64 up: the abstract name
// binds only once, and a number whose socket file exists is someone else's.
int ListenOnFreeDisplay(int& nDisplay)
{
    for (nDisplay = 64; nDisplay < 1000; ++nDisplay)
    {
        struct stat st
        {
        };
        std::string strPath = "/tmp/.X11-unix/X" + std::to_string(nDisplay);
        if (lstat(strPath.c_str(), &st) == 0)
            continue;
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            Die("socket");
        socklen_t len = 0;
        sockaddr_un addr = AbstractAddress(nDisplay, len);
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 && listen(fd, 16) == 0)
            return fd;
        close(fd);
    }
    Die("no free display number");
}

bool WriteAll(int fd, const std::uint8_t* p, std::size_t n)
{
    while (n > 0)
    {
        ssize_t nDone = write(fd, p, n);
        if (nDone < 0 && errno == EINTR)
            continue;
        if (nDone <= 0)
            return false;
        p += nDone;
        n -= static_cast<std::size_t>(nDone);
    }
    return true;
}

void WriteCounts(const std::string& strFile, const Counts& counts)
{
    if (strFile.empty())
        return;
    std::string strTemp = strFile + ".new";
    FILE* pFile = std::fopen(strTemp.c_str(), "w");
    if (pFile == nullptr)
        Die("open " + strTemp);
    std::fprintf(pFile, "requests %llu replies %llu events %llu errors %llu\n", counts.nRequests,
                 counts.nReplies, counts.nEvents, counts.nErrors);
    if (std::fclose(pFile) != 0 || std::rename(strTemp.c_str(), strFile.c_str()) != 0)
        Die("write " + strFile);
}
} // namespace

int main(int argc, char** argv)
{
    long nOneWayMs = 0;
    std::string strCounts;
    for (int i = 1; i < argc; ++i)
    {
        std::string strArg = argv[i];
        if (strArg == "--one-way-ms" && i + 1 < argc)
            nOneWayMs = std::strtol(argv[++i], nullptr, 10);
        else if (strArg == "--counts" && i + 1 < argc)
            strCounts = argv[++i];
        else
        {
            std::fprintf(stderr, "usage: dolmi_xproxy [--one-way-ms N] [--counts FILE]\n");
            return 2;
        }
    }
    const char* pszDisplay = std::getenv("DISPLAY");
    if (pszDisplay == nullptr || pszDisplay[0] != ':')
    {
        std::fprintf(stderr, "dolmi_xproxy: DISPLAY must name a local display (:N)\n");
        return 2;
    }
    const int nServer = std::atoi(pszDisplay + 1);
    const auto delay = std::chrono::milliseconds(nOneWayMs);

    std::signal(SIGTERM, OnStop);
    std::signal(SIGINT, OnStop);
    std::signal(SIGPIPE, SIG_IGN);

    int nDisplay = 0;
    const int fdListen = ListenOnFreeDisplay(nDisplay);
    Counts counts;
    WriteCounts(strCounts, counts);
    std::printf("%d\n", nDisplay);
    std::fflush(stdout);

    std::vector<std::unique_ptr<Link>> links;
    std::vector<std::uint8_t> buffer(1 << 16);
    while (g_bStop == 0)
    {
        std::vector<pollfd> fds{{fdListen, POLLIN, 0}};
        Clock::time_point next = Clock::time_point::max();
        for (const auto& pLink : links)
        {
            fds.push_back({pLink->fdClient, POLLIN, 0});
            fds.push_back({pLink->fdServer, POLLIN, 0});
            for (const auto* pQueue : {&pLink->toServer, &pLink->toClient})
                if (!pQueue->empty())
                    next = std::min(next, pQueue->front().due);
        }
        int nTimeout = -1;
        if (next != Clock::time_point::max())
        {
            auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
            nTimeout = static_cast<int>(std::max<long long>(wait.count(), 0));
        }
        if (poll(fds.data(), fds.size(), nTimeout) < 0 && errno != EINTR)
            Die("poll");
        const Counts before = counts;

        if ((fds[0].revents & POLLIN) != 0)
        {
            int fdClient = accept4(fdListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fdClient >= 0)
            {
                int fdServer = ConnectServer(nServer);
                if (fdServer < 0)
                    close(fdClient);
                else
                {
                    auto pLink = std::make_unique<Link>();
                    pLink->fdClient = fdClient;
                    pLink->fdServer = fdServer;
                    pLink->pUp = std::make_unique<CStreamParser>(true, counts, pLink->state);
                    pLink->pDown = std::make_unique<CStreamParser>(false, counts, pLink->state);
                    links.push_back(std::move(pLink));
                }
            }
        }
        for (std::size_t i = 0; i + 1 < fds.size(); i += 2)
        {
            if (i / 2 >= links.size())
                break;
            Link& link = *links[i / 2];
            for (std::size_t j : {i + 1, i + 2})
            {
                if ((fds[j].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                    continue;
                const bool bFromClient = fds[j].fd == link.fdClient;
                ssize_t n = read(fds[j].fd, buffer.data(), buffer.size());
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                {
                    link.bClosing = true;
                    continue;
                }
                auto* p = buffer.data();
                (bFromClient ? link.pUp : link.pDown)->Feed(p, static_cast<std::size_t>(n));
                (bFromClient ? link.toServer : link.toClient)
                    .push_back({Clock::now() + delay, {p, p + n}});
            }
        }
        const Clock::time_point now = Clock::now();
        for (auto& pLink : links)
        {
            for (bool bUp : {true, false})
            {
                std::deque<Chunk>& queue = bUp ? pLink->toServer : pLink->toClient;
                const int fdTo = bUp ? pLink->fdServer : pLink->fdClient;
                while (!queue.empty() && (pLink->bClosing || queue.front().due <= now))
                {
                    if (!WriteAll(fdTo, queue.front().bytes.data(), queue.front().bytes.size()))
                        pLink->bClosing = true;
                    queue.pop_front();
                }
            }
        }
        std::erase_if(links,
                      [](const std::unique_ptr<Link>& pLink)
                      {
                          if (!pLink->bClosing)
                              return false;
                          close(pLink->fdClient);
                          close(pLink->fdServer);
                          return true;
                      });
        if (std::memcmp(&before, &counts, sizeof counts) != 0)
            WriteCounts(strCounts, counts);
    }
    return 0;
}
