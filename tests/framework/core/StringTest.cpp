/*
 * Checks the helpers that count, cut and locate by character in UTF-8 text, and the one that puts
 * an argument into a message. Three of the tests run tables, with multi-byte characters among the
 * rows so that byte counting would show up as a wrong result.
 */
#include "framework/core/AfxString.h"

#include <gtest/gtest.h>

#include <string>

// Korean syllables take three bytes each, the musical G clef four.
TEST(StringTest, CountsCodePointsNotBytes)
{
    // The row "새 문서" is ten bytes but four characters, since the space takes one byte.
    const struct
    {
        std::string str;
        std::size_t nChars;
    } cases[] = {
        {"", 0},        {"abc", 3}, {"점", 1},
        {"새 문서", 4}, {"a𝄞b", 3}, {"\xC3\xA9t\xC3\xA9", 3}, // "été"
    };
    for (const auto& c : cases)
        EXPECT_EQ(AfxCharCount(c.str), c.nChars) << c.str;
}

TEST(StringTest, CutsBetweenCharactersOnly)
{
    const struct
    {
        std::string str;
        std::size_t nMax;
        std::string strLeft;
        std::string strRight;
    } cases[] = {
        {"abcdef", 3, "abc", "def"}, {"abc", 3, "abc", "abc"}, {"abc", 10, "abc", "abc"},
        {"abc", 0, "", ""},          {"", 2, "", ""},          {"새 문서를", 2, "새 ", "서를"},
        {"a𝄞b", 2, "a𝄞", "𝄞b"},
    };
    // A maximum beyond the length gives the whole string.
    for (const auto& c : cases)
    {
        EXPECT_EQ(AfxLeftChars(c.str, c.nMax), c.strLeft) << c.str << " / " << c.nMax;
        EXPECT_EQ(AfxRightChars(c.str, c.nMax), c.strRight) << c.str << " / " << c.nMax;
    }
}

TEST(StringTest, OffsetOfACharacterIsWhereItsFirstByteIs)
{
    const std::string str = "a점b";
    EXPECT_EQ(AfxCharOffset(str, 0), 0u);
    EXPECT_EQ(AfxCharOffset(str, 1), 1u);
    // The letter a is byte 0 and 점 is bytes 1 to 3, so character 2 starts at byte 4. An index at
    // or past the end gives the size.
    EXPECT_EQ(AfxCharOffset(str, 2), 4u);
    EXPECT_EQ(AfxCharOffset(str, 3), str.size());
    EXPECT_EQ(AfxCharOffset(str, 7), str.size());
}

// Every "%1" of the message is replaced; what the argument brings in is
// never taken for another "%1".
TEST(StringTest, FormatReplacesEveryArgumentOfTheMessageOnly)
{
    // Just the pair %1 is replaced: %2 and a lone % at the end come through unchanged.
    const struct
    {
        std::string strFormat;
        std::string strArgument;
        std::string strText;
    } cases[] = {
        {"Save changes to %1?", "a.dol", "Save changes to a.dol?"},
        {"%1 was not found.", "점.dol", "점.dol was not found."},
        {"%1 and %1", "x", "x and x"},
        {"%1%1", "ab", "abab"},
        {"no argument", "x", "no argument"},
        {"", "x", ""},
        {"%1", "", ""},
        {"%1 is %1", "%1", "%1 is %1"},
        {"100%2 at %1.", "home", "100%2 at home."},
        {"ends with %", "x", "ends with %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AfxFormatString1(c.strFormat, c.strArgument), c.strText) << c.strFormat;
}
