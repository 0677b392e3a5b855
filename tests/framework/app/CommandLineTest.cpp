/*
 * Feeds argument vectors to the application's command line parser and checks what it leaves in a
 * CCommandLineInfo and in the OLE user-control flag. A row of the table gives the arguments and
 * the expected outcome; the parameterized test puts the program's name in front, parses into a
 * fresh object and compares field by field. The user-control flag lies outside that object and
 * outlives a test, so the fixture sets it before and after each row. A separate test pins the
 * state of an object that nothing has parsed into yet.
 */
#include "framework/app/AfxOle.h"
#include "framework/app/CCommandLineInfo.h"
#include "framework/app/CWinApp.h"
#include "tests/support/CHostedApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Rows are filled by position, so the member order is part of the table. The defaults describe a
// plain interactive start; a row that differs in a late member must spell out the ones before it,
// as "Dde" does to reach bOleUserCtrl.
struct CommandLineCase
{
    const char* pszName;
    std::vector<std::string> args; // after the program's name
    CCommandLineInfo::ShellCommand eShellCommand;
    std::string strFileName = {};
    std::string strPrinterName = {};
    std::string strDriverName = {};
    std::string strPortName = {};
    bool bRunEmbedded = false;
    bool bRunAutomated = false;
    bool bShowSplash = true;
    bool bOleUserCtrl = true;
};

using CCLI = CCommandLineInfo;

// The first plain argument is the file name and turns FileNew into FileOpen, but leaves a command
// chosen by a switch as it is. In "PrintToLate", "f" becomes the file, "prn" is dropped because
// the command is still FileOpen, and after "-pt" the argument "drv" lands in the first printer
// field. The switches -p, -pt and -dde match in lower case only, the registration and embedding
// ones in mixed case too. -Embedding and -Automation set flags and keep the command, so
// "-Embedding f" still opens f.
const CommandLineCase g_cases[] = {
    {"Nothing", {}, CCLI::FileNew, ""},
    {"FileName", {"points"}, CCLI::FileOpen, "points"},
    {"AbsolutePathIsNoSwitch", {"/home/me/points"}, CCLI::FileOpen, "/home/me/points"},
    {"KoreanName", {"점들.dat"}, CCLI::FileOpen, "점들.dat"},
    {"SecondPlainIgnored", {"a", "b"}, CCLI::FileOpen, "a"},
    {"Print", {"-p", "f"}, CCLI::FilePrint, "f"},
    {"PrintAfterName", {"f", "-p"}, CCLI::FilePrint, "f"},
    {"PrintToAll",
     {"-pt", "f", "prn", "drv", "port", "more"},
     CCLI::FilePrintTo,
     "f",
     "prn",
     "drv",
     "port"},
    {"PrintToPart", {"-pt", "f", "prn"}, CCLI::FilePrintTo, "f", "prn"},
    // Plain arguments fill the printer fields only while the command is FilePrintTo.
    {"PrintToLate", {"f", "prn", "-pt", "drv"}, CCLI::FilePrintTo, "f", "drv"},
    {"PrintCapitalIgnored", {"-P", "f"}, CCLI::FileOpen, "f"},
    {"PrintToCapitalIgnored", {"-PT", "f"}, CCLI::FileOpen, "f"},
    {"PrintToMixedIgnored", {"-Pt"}, CCLI::FileNew, ""},
    {"Dde", {"-dde"}, CCLI::FileDDE, "", "", "", "", false, false, true, false},
    {"DdeCapitalIgnored", {"-DDE"}, CCLI::FileNew, ""},
    {"Register", {"-Register"}, CCLI::AppRegister, ""},
    {"RegisterLower", {"-register"}, CCLI::AppRegister, ""},
    {"Regserver", {"-REGSERVER"}, CCLI::AppRegister, ""},
    {"Unregister", {"-unREGister"}, CCLI::AppUnregister, ""},
    {"Unregserver", {"-Unregserver"}, CCLI::AppUnregister, ""},
    {"UnregisterEmbedding",
     {"-Unregister", "-Embedding"},
     CCLI::AppUnregister,
     "",
     "",
     "",
     "",
     true,
     false,
     false,
     false},
    {"Embedding", {"-embedding"}, CCLI::FileNew, "", "", "", "", true, false, false, false},
    {"Automation", {"-AUTOMATION"}, CCLI::FileNew, "", "", "", "", false, true, false, false},
    {"EmbeddingWithFile",
     {"-Embedding", "f"},
     CCLI::FileOpen,
     "f",
     "",
     "",
     "",
     true,
     false,
     false,
     false},
    {"LaterSwitchWins", {"-p", "-Register", "f"}, CCLI::AppRegister, "f"},
    {"UnknownSwitchIgnored", {"-x", "f"}, CCLI::FileOpen, "f"},
    {"SlashSwitchIsAName", {"/p", "f"}, CCLI::FileOpen, "/p"},
    {"LoneDashIgnored", {"-"}, CCLI::FileNew, ""},
    {"SwitchPrefixOnlyNotEnough", {"-Registerx"}, CCLI::FileNew, ""},
    {"DoubleDashEndsSwitches", {"--", "-p"}, CCLI::FileOpen, "-p"},
    {"DoubleDashTwice", {"--", "--"}, CCLI::FileOpen, "--"},
    {"DoubleDashLast", {"-p", "f", "--"}, CCLI::FilePrint, "f"},
    {"SwitchBeforeDoubleDash",
     {"-Unregister", "--", "-Embedding"},
     CCLI::AppUnregister,
     "-Embedding"},
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase>
{
protected:
    // A row such as "Embedding" clears the flag, and rows that expect true rely on it being set
    // before they parse.
    void SetUp() override { AfxOleSetUserCtrl(true); }
    void TearDown() override { AfxOleSetUserCtrl(true); }
};

TEST_P(CommandLineTest, ParsesAsStated)
{
    const CommandLineCase& c = GetParam();
    CHostedApp<CWinApp> app("Dolmi");
    // The first element stands for the program and is not parsed as a file name: with nothing
    // behind it the "Nothing" row stays at FileNew.
    app.m_argv = {"dolmi"};
    app.m_argv.insert(app.m_argv.end(), c.args.begin(), c.args.end());

    CCommandLineInfo info;
    app.ParseCommandLine(info);

    EXPECT_EQ(info.m_nShellCommand, c.eShellCommand);
    EXPECT_EQ(info.m_strFileName, c.strFileName);
    EXPECT_EQ(info.m_strPrinterName, c.strPrinterName);
    EXPECT_EQ(info.m_strDriverName, c.strDriverName);
    EXPECT_EQ(info.m_strPortName, c.strPortName);
    EXPECT_EQ(info.m_bRunEmbedded, c.bRunEmbedded);
    EXPECT_EQ(info.m_bRunAutomated, c.bRunAutomated);
    EXPECT_EQ(info.m_bShowSplash, c.bShowSplash);
    // -dde clears this flag but leaves the splash screen on, so the two are checked separately.
    EXPECT_EQ(AfxOleGetUserCtrl(), c.bOleUserCtrl);
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineTest, ::testing::ValuesIn(g_cases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.pszName); });

TEST(CommandLineInfoTest, InitialValues)
{
    const CCommandLineInfo info;
    EXPECT_TRUE(info.m_bShowSplash);
    EXPECT_FALSE(info.m_bRunEmbedded);
    EXPECT_FALSE(info.m_bRunAutomated);
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew);
    EXPECT_TRUE(info.m_strFileName.empty());
    EXPECT_TRUE(info.m_strPrinterName.empty());
    EXPECT_TRUE(info.m_strDriverName.empty());
    EXPECT_TRUE(info.m_strPortName.empty());
    // The numbers at the two ends are pinned because an enumerator inserted between them would
    // shift the later values without any compile error.
    EXPECT_EQ(static_cast<int>(CCommandLineInfo::FileNothing), -1);
    EXPECT_EQ(static_cast<int>(CCommandLineInfo::AppUnregister), 6);
}
} // namespace
