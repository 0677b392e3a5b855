#include "framework/ui/CSessionSignals.h"
#include "tests/support/QtTestApplication.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace
{
// A signal that asks the program to stop ends the loop the way the end of
// the session does (Qt's quit, with aboutToQuit), and the program's own
// handling ends with the object.
TEST(SessionSignals, StopSignalQuitsTheLoopAsTheSessionEndDoes)
{
    QApplication& app = TestApplication();
    for (const int nSignal : {SIGTERM, SIGHUP})
    {
        SCOPED_TRACE(nSignal);
        struct sigaction before
        {
        };
        ASSERT_EQ(::sigaction(nSignal, nullptr, &before), 0);
        {
            CSessionSignals stopSignals;
            int nAboutToQuit = 0;
            QObject context;
            QObject::connect(&app, &QCoreApplication::aboutToQuit, &context,
                             [&nAboutToQuit] { ++nAboutToQuit; });
            QTimer::singleShot(0, &context, [nSignal] { std::raise(nSignal); });
            // Only if the signal went unseen: the loop is left with another code.
            QTimer::singleShot(60000, &context, [] { QCoreApplication::exit(7); });
            EXPECT_EQ(QApplication::exec(), 0);
            EXPECT_EQ(nAboutToQuit, 1);
        }
        struct sigaction after
        {
        };
        ASSERT_EQ(::sigaction(nSignal, nullptr, &after), 0);
        EXPECT_EQ(after.sa_handler, before.sa_handler);
    }
}
} // namespace
