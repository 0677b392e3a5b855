/*
 * Checks what the user is told when no display can be opened, and what becomes of Qt's messages
 * meanwhile. The wording is tested through a static function that gets the platforms and display
 * names as arguments. The other tests create the check object: while it lives messages are held
 * back, its destruction passes them on in order to the earlier handler, and a fatal one ends the
 * process with a single line.
 */
#include "framework/ui/session/CDisplayOpenCheck.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

#include <string>
#include <vector>

namespace
{

TEST(DisplayOpenCheck, LineNamesTheDisplaysTried)
{
    struct Case
    {
        std::vector<std::string> platforms;
        const char* pszXDisplay;
        const char* pszWaylandDisplay;
        const char* pszLine;
    };
    // Only the variables of the platforms tried count: with "xcb" alone, "wayland-1" is not
    // mentioned. Several platforms are joined with "or" in the order given, and an empty Wayland
    // name is reported as "wayland-0".
    for (const Case& c : std::vector<Case>{
             {{"xcb"}, "", "", "cannot open an X display (DISPLAY is not set)"},
             {{"xcb"}, ":77", "wayland-1", "cannot open the X display \":77\""},
             {{"wayland"}, ":0", "gone", "cannot open the Wayland display \"gone\""},
             {{"wayland-egl"},
              "",
              "",
              "cannot open the Wayland display \"wayland-0\" (WAYLAND_DISPLAY is not set)"},
             {{"wayland", "xcb"},
              ":1",
              "w",
              "cannot open the Wayland display \"w\" or the X display \":1\""},
             {{"foo"}, ":0", "", "cannot open a display through the Qt platform \"foo\""},
             {{}, ":0", "", "cannot open a display"},
         })
    {
        EXPECT_EQ(
            CDisplayOpenCheck::DescribeFailure(c.platforms, c.pszXDisplay, c.pszWaylandDisplay),
            c.pszLine);
    }
}

// A Qt message handler is a plain function and cannot capture anything, so its log is static and a
// test has to clear it first.
std::vector<std::string>& Recorded()
{
    static std::vector<std::string> recorded;
    return recorded;
}

void Record(QtMsgType, const QMessageLogContext& context, const QString& strText)
{
    // Building a std::string from a null pointer is undefined, hence the check. A warning "first"
    // in the category below is stored as "dolmi.test: first".
    Recorded().push_back(std::string(context.category != nullptr ? context.category : "") + ": " +
                         strText.toStdString());
}

Q_LOGGING_CATEGORY(lcCheckTest, "dolmi.test")

TEST(DisplayOpenCheck, MessagesGoOutOnceTheApplicationIsMade)
{
    // Installed before the check object is made, because that object gives messages back to the
    // handler it found.
    QtMessageHandler pBefore = qInstallMessageHandler(&Record);
    Recorded().clear();
    {
        const char* argv[] = {"/usr/bin/dolmi", nullptr};
        CDisplayOpenCheck check(1, argv);
        qCWarning(lcCheckTest, "first");
        qCWarning(lcCheckTest, "second");
        EXPECT_TRUE(Recorded().empty()) << "held back while the application is made";
    }
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"dolmi.test: first", "dolmi.test: second"}));
    // This message arrives at once as the third entry, with no object left to hold it.
    qCWarning(lcCheckTest, "after");
    EXPECT_EQ(Recorded().size(), 3u) << "the handler before is back";
    qInstallMessageHandler(pBefore);
}

TEST(DisplayOpenCheckDeathTest, FatalStartEndsWithOneLineAndStatusOne)
{
    // In this style the child process runs the test binary anew instead of carrying on from a fork
    // of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The count passed below is 4, without the closing null; the expected line names ":9", the
    // value after -display.
    const char* argv[] = {"/usr/bin/dolmi", "-display", ":9", "points", nullptr};
    EXPECT_EXIT(
        {
            CDisplayOpenCheck check(4, argv);
            qWarning("Could not load the Qt platform plugin \"xcb\" in \"\" even though it was "
                     "found.");
            qFatal("This application failed to start because no Qt platform plugin could be "
                   "initialized.");
        },
        // The line is the last output: Qt neither writes its fatal message nor aborts.
        ::testing::ExitedWithCode(1), "(^|\n)dolmi: cannot open the X display \":9\"\n$");
}

} // namespace
