#include "framework/ui/CSessionSignals.h"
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
        struct sigaction before
        {
        };
        ASSERT_EQ(::sigaction(nSignal, nullptr, &before), 0);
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
    }
}
} // namespace
