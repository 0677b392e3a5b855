#include "framework/ui/session/CSessionSignals.h"
#include "tests/support/QtTestApplication.h"

#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace
{
// Each signal that asks the program to stop reaches the program from the
// event loop, once, and the program's own handling ends with the object.
TEST(SessionSignals, StopSignalReachesTheProgramFromTheLoop)
{
    TestApplication();
    for (const int nSignal : {SIGTERM, SIGHUP, SIGINT})
    {
        SCOPED_TRACE(nSignal);
        // As a program started from a terminal's foreground has it.
        struct sigaction before
        {
        };
        before.sa_handler = SIG_DFL;
        struct sigaction inherited
        {
        };
        ASSERT_EQ(::sigaction(nSignal, &before, &inherited), 0);
        {
            int nStops = 0;
            int nLoopLevel = -1;
            CSessionSignals stopSignals(
                [&]
                {
                    ++nStops;
                    nLoopLevel = QThread::currentThread()->loopLevel();
                    QCoreApplication::exit(0);
                });
            QObject context;
            QTimer::singleShot(0, &context, [nSignal] { std::raise(nSignal); });
            // Only if the signal went unseen: the loop is left with another code.
            QTimer::singleShot(60000, &context, [] { QCoreApplication::exit(7); });
            EXPECT_EQ(QApplication::exec(), 0);
            EXPECT_EQ(nStops, 1);
            EXPECT_EQ(nLoopLevel, 1);
        }
        struct sigaction after
        {
        };
        ASSERT_EQ(::sigaction(nSignal, nullptr, &after), 0);
        EXPECT_EQ(after.sa_handler, before.sa_handler);
        ASSERT_EQ(::sigaction(nSignal, &inherited, nullptr), 0);
    }
}

// A program started to ignore a stop signal (nohup, a shell's background
// job) keeps ignoring it.
TEST(SessionSignals, IgnoredSignalStaysIgnored)
{
    TestApplication();
    for (const int nSignal : {SIGTERM, SIGHUP, SIGINT})
    {
        SCOPED_TRACE(nSignal);
        struct sigaction ignore
        {
        };
        ignore.sa_handler = SIG_IGN;
        struct sigaction inherited
        {
        };
        ASSERT_EQ(::sigaction(nSignal, &ignore, &inherited), 0);
        {
            CSessionSignals stopSignals([] {});
            struct sigaction now
            {
            };
            ASSERT_EQ(::sigaction(nSignal, nullptr, &now), 0);
            EXPECT_EQ(now.sa_handler, SIG_IGN);
        }
        struct sigaction after
        {
        };
        ASSERT_EQ(::sigaction(nSignal, &inherited, &after), 0);
        EXPECT_EQ(after.sa_handler, SIG_IGN);
    }
}
} // namespace
