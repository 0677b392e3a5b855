#include "framework/ui/session/CSessionSignals.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/TestTimeLimit.h"

#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace
{
// Runs fnWhile for each signal that asks the program to stop, with the
// disposition the program inherits, and checks that the signal has that
// disposition again afterwards; the test's own comes back at the end.
void ForEachStopSignalInherited(void (*pfnInherited)(int), const std::function<void(int)>& fnWhile)
{
    for (const int nSignal : {SIGTERM, SIGHUP, SIGINT})
    {
        SCOPED_TRACE(nSignal);
        struct sigaction given
        {
        };
        given.sa_handler = pfnInherited;
        struct sigaction own
        {
        };
        ASSERT_EQ(::sigaction(nSignal, &given, &own), 0);
        fnWhile(nSignal);
        struct sigaction after
        {
        };
        ASSERT_EQ(::sigaction(nSignal, &own, &after), 0);
        EXPECT_EQ(after.sa_handler, pfnInherited);
    }
}

// Each signal that asks the program to stop reaches the program from the
// event loop, once, and the program's own handling ends with the object.
TEST(SessionSignals, StopSignalReachesTheProgramFromTheLoop)
{
    TestApplication();
    // As a program started from a terminal's foreground has it.
    ForEachStopSignalInherited(SIG_DFL,
                               [](int nSignal)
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
                                   QTimer::singleShot(0, &context,
                                                      [nSignal] { std::raise(nSignal); });
                                   // Only if the signal went unseen: the loop is left with another
                                   // code.
                                   QTimer::singleShot(TestTimeLimit::LeftMs(), &context,
                                                      [] { QCoreApplication::exit(7); });
                                   EXPECT_EQ(QApplication::exec(), 0);
                                   EXPECT_EQ(nStops, 1);
                                   EXPECT_EQ(nLoopLevel, 1);
                               });
}

// A program started to ignore a stop signal (nohup, a shell's background
// job) keeps ignoring it.
TEST(SessionSignals, IgnoredSignalStaysIgnored)
{
    TestApplication();
    ForEachStopSignalInherited(SIG_IGN,
                               [](int nSignal)
                               {
                                   CSessionSignals stopSignals([] {});
                                   struct sigaction now
                                   {
                                   };
                                   ASSERT_EQ(::sigaction(nSignal, nullptr, &now), 0);
                                   EXPECT_EQ(now.sa_handler, SIG_IGN);
                               });
}
} // namespace
