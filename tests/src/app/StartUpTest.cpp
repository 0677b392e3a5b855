// Start-up with argument lists of every shape, each through the program's
// real entry point (the Qt application, which takes its own options out of
// the list, then the application object) in a process of its own. Whatever
// the list, start-up never crashes or hangs: it shows a window or a message
// and ends with status 0, or 1 when it could not start.
#include "framework/app/AfxOle.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/main/AfxWinMain.h"
#include "framework/ui/window/CWnd.h"
#include "src/app/CDolmiApp.h"
#include "tests/support/CHostedApp.h"
#include "tests/support/TestTimeLimit.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <signal.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
constexpr const char* kReportVariable = "DOLMI_START_UP_REPORT";

// In the child, once Qt runs: every message box is read and answered, and
// the main window, once shown, is read and closed, as a user would; what was
// seen goes to the report file, a line each.
void EndLikeAUser()
{
    const char* pszReport = std::getenv(kReportVariable);
    if (pszReport == nullptr)
        return;
    auto* pTimer = new QTimer(QCoreApplication::instance());
    QObject::connect(pTimer, &QTimer::timeout, pTimer,
                     [strReport = std::string(pszReport)]
                     {
                         std::ofstream report(strReport, std::ios::app);
                         if (QWidget* pModal = QApplication::activeModalWidget())
                         {
                             if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
                             {
                                 report << "box " << pBox->text().toStdString() << '\n';
                                 if (QAbstractButton* pButton = pBox->defaultButton())
                                     pButton->click();
                                 else
                                     pBox->close();
                             }
                             else
                                 pModal->close();
                             return;
                         }
                         CWnd* pMainWnd = AfxGetMainWnd();
                         if (pMainWnd != nullptr && pMainWnd->IsWindowVisible())
                         {
                             report << "window " << pMainWnd->GetWindowText() << '\n';
                             pMainWnd->PostMessage(WM_CLOSE);
                         }
                     });
    pTimer->start(20);
}
Q_COREAPP_STARTUP_FUNCTION(EndLikeAUser)

struct Outcome
{
    bool bExited = false; // false: killed by a signal, or hung
    int nStatus = -1;
    std::vector<std::string> seen; // the report's lines
};

class StartUpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char szTemplate[] = "/tmp/dolmi-start-XXXXXX";
        ASSERT_NE(::mkdtemp(szTemplate), nullptr);
        m_strDir = std::filesystem::canonical(szTemplate).string();
        std::filesystem::create_directory(m_strDir + "/config");
        std::filesystem::create_directory(m_strDir + "/folder");
        WriteFile("points", {1, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0});
        WriteFile("short", {1, 0, 0});
        ASSERT_EQ(::mkfifo((m_strDir + "/pipe").c_str(), 0600), 0);
    }
    void TearDown() override { std::filesystem::remove_all(m_strDir); }

    void WriteFile(const std::string& strName, const std::vector<char>& bytes)
    {
        std::ofstream out(m_strDir + "/" + strName, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Runs the entry point with "dolmi" and args in a child process, in the
    // test's folder with its own settings and desktop data.
    Outcome Run(const std::vector<std::string>& args, bool bOleFails = false)
    {
        const std::string strReport = m_strDir + "/report";
        std::filesystem::remove(strReport);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("XDG_CONFIG_HOME", (m_strDir + "/config").c_str(), 1);
            ::setenv("XDG_DATA_HOME", (m_strDir + "/data").c_str(), 1);
            ::setenv(kReportVariable, strReport.c_str(), 1);
            if (::chdir(m_strDir.c_str()) != 0)
                ::_exit(101);
            std::vector<std::string> argStrings = {"dolmi"};
            argStrings.insert(argStrings.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& strArg : argStrings)
                argv.push_back(strArg.data());
            argv.push_back(nullptr);
            // Nothing may leave the child but its exit: an escaping exception
            // would run the rest of the tests in it.
            int nStatus = 102;
            AfxOleSetInitFailsForTesting(bOleFails);
            try
            {
                new CHostedApp<CDolmiApp>; // the application object lives to the end
                nStatus = AfxWinMain(static_cast<int>(argv.size() - 1), argv.data());
            }
            catch (...)
            {
                std::fputs("an exception left the entry point\n", stderr);
            }
            std::fflush(nullptr);
            ::_exit(nStatus);
        }
        Outcome outcome;
        if (pid < 0)
            return outcome;
        int nWaitStatus = 0;
        const auto deadline = std::chrono::steady_clock::now() + TestTimeLimit::Left();
        pid_t nDone = 0;
        while ((nDone = ::waitpid(pid, &nWaitStatus, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (nDone == 0)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &nWaitStatus, 0);
            ADD_FAILURE() << "start-up hung";
            return outcome;
        }
        outcome.bExited = WIFEXITED(nWaitStatus);
        outcome.nStatus = outcome.bExited ? WEXITSTATUS(nWaitStatus) : -WTERMSIG(nWaitStatus);
        std::ifstream report(strReport);
        for (std::string strLine; std::getline(report, strLine);)
            outcome.seen.push_back(strLine);
        return outcome;
    }

    std::string m_strDir;
};

// Lists whose outcome is known: what Qt takes, what the program takes, and
// names that are no point files.
TEST_F(StartUpTest, ArgumentListsEndAsExpected)
{
    const std::string strTooLong(PATH_MAX, 'n');
    const struct
    {
        std::vector<std::string> args;
        int nStatus;
        std::string strSeen; // the first line seen
    } cases[] = {
        {{}, 0, "window Untitled - Dolmi"},
        {{"points"}, 0, "window points - Dolmi"},
        // Qt's own options, with and without their values.
        {{"-style", "fusion"}, 0, "window Untitled - Dolmi"},
        {{"-style", "fusion", "points"}, 0, "window points - Dolmi"},
        {{"-session", "1234567890abcdef_1"}, 0, "window Untitled - Dolmi"},
        {{"-reverse", "points"}, 0, "window points - Dolmi"},
        {{"points", "-reverse"}, 0, "window points - Dolmi"},
        {{"-style"}, 0, "window Untitled - Dolmi"},
        {{"-session"}, 0, "window Untitled - Dolmi"},
        {{"-stylesheet", "missing.qss", "-reverse", "-widgetcount", "points"},
         0,
         "window points - Dolmi"},
        // The program's switches.
        {{"-Register"}, 0, ""},
        {{"-p", "points"}, 0, ""},
        {{"-p", "missing"}, 1, "box " + m_strDir + "/missing was not found."},
        {{"-pt"}, 1, ""},
        {{"-"}, 0, "window Untitled - Dolmi"},
        {{"--"}, 0, "window Untitled - Dolmi"},
        {{"", ""}, 0, "window Untitled - Dolmi"},
        // Names that do not open: each says why, and start-up fails.
        {{"missing"}, 1, "box " + m_strDir + "/missing was not found."},
        {{"short"}, 1, "box Unexpected file format."},
        {{"pipe"}, 1, "box Access to " + m_strDir + "/pipe was denied."},
        {{"/dev/zero"}, 1, "box Access to /dev/zero was denied."},
        {{"folder"}, 1, "box Access to " + m_strDir + "/folder was denied."},
        // A kernel file says it is a regular file of length 0: opened as empty.
        {{"/proc/self/status"}, 0, "window status - Dolmi"},
        {{"q\"x"}, 1, "box " + m_strDir + "/q\"x was not found."},
    };
    for (const auto& c : cases)
    {
        std::string strArgs;
        for (const std::string& strArg : c.args)
            strArgs += "[" + strArg + "]";
        SCOPED_TRACE(strArgs);
        const Outcome outcome = Run(c.args);
        ASSERT_TRUE(outcome.bExited) << "signal " << -outcome.nStatus;
        EXPECT_EQ(outcome.nStatus, c.nStatus);
        if (c.strSeen.empty())
        {
            EXPECT_TRUE(outcome.seen.empty()) << outcome.seen.front();
        }
        else
        {
            ASSERT_FALSE(outcome.seen.empty());
            EXPECT_EQ(outcome.seen.front(), c.strSeen);
        }
    }

    // A start-up that fails before any document is made ends in failure too.
    const Outcome noOle = Run({"points"}, true);
    ASSERT_TRUE(noOle.bExited);
    EXPECT_EQ(noOle.nStatus, 1);
    EXPECT_EQ(noOle.seen,
              std::vector<std::string>{
                  "box OLE를 초기화할 수 없습니다. OLE 라이브러리 버전이 올바른지 확인하십시오."});

    // A relative name whose full path is past the system's limit says so.
    const Outcome outcome = Run({strTooLong});
    ASSERT_TRUE(outcome.bExited);
    EXPECT_EQ(outcome.nStatus, 1);
    ASSERT_FALSE(outcome.seen.empty());
    EXPECT_TRUE(outcome.seen.front().starts_with("box ..."));
    EXPECT_TRUE(outcome.seen.front().ends_with("nnnn contains an invalid path."));
}

// Lists drawn at random (the same ones on every run) from Qt's options, the
// program's switches, names of every kind and odd bytes. Qt's options that
// name a window-system plugin (-platform and its kin) are left out: a name
// that does not exist ends the toolkit itself before the program runs.
TEST_F(StartUpTest, RandomArgumentListsNeverCrashOrHang)
{
    const std::vector<std::string> vocabulary = {
        "-style",
        "fusion",
        "windows",
        "-session",
        "abc_1",
        "-reverse",
        "-widgetcount",
        "-qwindowtitle",
        "title",
        "-qwindowgeometry",
        "10x10+5+5",
        "-geometry",
        "-title",
        "-name",
        "-nograb",
        "-dograb",
        "-display",
        ":99",
        "-icon",
        "-qwindowicon",
        "-p",
        "-pt",
        "-dde",
        "-Embedding",
        "-Automation",
        "-Register",
        "-Unregister",
        "-P",
        "-PT",
        "-DDE",
        "--",
        "-",
        "",
        "\"",
        "\"points\"",
        "points",
        "short",
        "missing",
        "pipe",
        "/dev/zero",
        "/dev/null",
        "folder",
        "folder/",
        "q\"x",
        "link/../x",
        "./points",
        "/",
        "points\"",
        std::string("\xFF\xFE", 2),
        "-\xFF",
        std::string(300, 'a'),
        std::string(PATH_MAX + 10, 'b'),
        "%s%n",
        "-%1",
    };
    std::mt19937 random(20261218);
    std::uniform_int_distribution<std::size_t> length(0, 6);
    std::uniform_int_distribution<std::size_t> pick(0, vocabulary.size() - 1);
    for (int nList = 0; nList < 40; ++nList)
    {
        std::vector<std::string> args(length(random));
        for (std::string& strArg : args)
            strArg = vocabulary[pick(random)];
        std::string strArgs;
        for (const std::string& strArg : args)
            strArgs += "[" + strArg.substr(0, 20) + "]";
        SCOPED_TRACE(strArgs);
        const Outcome outcome = Run(args);
        ASSERT_TRUE(outcome.bExited) << "signal " << -outcome.nStatus;
        EXPECT_TRUE(outcome.nStatus == 0 || outcome.nStatus == 1) << outcome.nStatus;
        // A run that failed has said why, unless nothing was asked for (a
        // print without a file name).
        if (outcome.nStatus == 0 && !outcome.seen.empty())
        {
            EXPECT_TRUE(outcome.seen.back().starts_with("window ") ||
                        outcome.seen.back().starts_with("box "));
        }
    }
}
} // namespace
