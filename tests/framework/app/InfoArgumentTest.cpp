/*
 * Checks the early answer to "--help" and "--version", which is given before the program's own
 * parsing. AfxAnswerInfoArgument either declines with an empty optional and writes nothing, or
 * writes its text to the stream and returns the exit status. The table settles which command lines
 * are answered, and the tests after it look at the text itself and at a stream that cannot be
 * written. They share one set of program names and a fixed version string.
 */
#include "framework/app/AfxInfoArgument.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

// Sets the two members that the expected texts below depend on; the others keep their initial
// values.
CProgramNames Names()
{
    CProgramNames names;
    names.strName = "dolmi";
    names.strSummary = "Shows points.";
    return names;
}
const CProgramNames g_names = Names();

// A row states only whether there is an answer; what the answer says is left to the tests that use
// Answer.
struct InfoCase
{
    const char* pszName;
    std::vector<const char*> args; // after the program's name
    bool bAnswered;
};

// Only the whole command line "--help" or "--version" is answered; anything
// else goes on to the program's own parsing.
const InfoCase g_cases[] = {
    {"Help", {"--help"}, true},
    {"Version", {"--version"}, true},
    {"Nothing", {}, false},
    {"HelpWithFile", {"--help", "points"}, false},
    {"FileThenVersion", {"points", "--version"}, false},
    {"AfterEndOfSwitches", {"--", "--help"}, false},
    {"Capitals", {"--HELP"}, false},
    {"SingleHyphen", {"-help"}, false},
    {"Slash", {"/version"}, false},
    {"Prefix", {"--versions"}, false},
    {"Abbreviated", {"--vers"}, false},
    {"FileNamedHelp", {"help"}, false},
};

class InfoArgumentTest : public testing::TestWithParam<InfoCase>
{
};

TEST_P(InfoArgumentTest, AnswersOnlyTheExactArgument)
{
    const InfoCase& c = GetParam();
    // No null pointer ends this array, so the function has to go by the count it is given.
    std::vector<const char*> argv{"dolmi"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::ostringstream out;
    std::optional<int> nStatus =
        AfxAnswerInfoArgument(static_cast<int>(argv.size()), argv.data(), g_names, "1.0.0.1", out);
    // Declining has to leave the stream untouched as well, or a normal start would print stray
    // text before the real parsing begins.
    if (c.bAnswered)
    {
        ASSERT_TRUE(nStatus.has_value());
        EXPECT_EQ(*nStatus, 0);
        EXPECT_FALSE(out.str().empty());
    }
    else
    {
        EXPECT_FALSE(nStatus.has_value());
        EXPECT_EQ(out.str(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InfoArgumentTest, testing::ValuesIn(g_cases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.pszName); });

// Returns the text for a single argument. The comparison with 0 also fails for an empty optional,
// so a declined argument is reported here and not just as an empty text.
std::string Answer(const char* pszArg)
{
    const char* argv[] = {"dolmi", pszArg};
    std::ostringstream out;
    EXPECT_EQ(AfxAnswerInfoArgument(2, argv, g_names, "1.0.0.1", out), 0);
    return out.str();
}

TEST(InfoArgument, VersionIsNameAndVersionOnOneLine)
{
    EXPECT_EQ(Answer("--version"), "dolmi 1.0.0.1\n");
}

TEST(InfoArgument, UsageNamesTheFileAndEverySwitch)
{
    const std::string strUsage = Answer("--help");
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // prefix test.
    EXPECT_EQ(strUsage.rfind("Usage: dolmi ", 0), 0u) << strUsage;
    for (const char* pszWord :
         {"[file]", "--", "-p file", "-pt file", "-Register", "-Regserver", "-Unregister",
          "-Unregserver", "-Embedding", "-Automation", "-dde", "--help", "--version"})
        EXPECT_NE(strUsage.find(pszWord), std::string::npos) << pszWord << " missing from\n"
                                                             << strUsage;
    // What the program does and where its manual is are the program's own.
    EXPECT_NE(strUsage.find("]\nShows points.\n"), std::string::npos) << strUsage;
    EXPECT_NE(strUsage.find(" See dolmi(1).\n"), std::string::npos) << strUsage;
    EXPECT_EQ(strUsage.back(), '\n');
}

TEST(InfoArgument, FailedWriteGivesFailureStatus)
{
    const char* argv[] = {"dolmi", "--version"};
    std::ostringstream out;
    // The stream is bad before the call, so the write fails. The argument still counts as
    // answered: the result is status 1, not an empty optional that would let the program start.
    out.setstate(std::ios::badbit);
    EXPECT_EQ(AfxAnswerInfoArgument(2, argv, g_names, "1.0.0.1", out), 1);
}

} // namespace
