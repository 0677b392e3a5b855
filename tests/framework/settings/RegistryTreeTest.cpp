/*
 * Checks that registry export text parses into a tree of keys and values, that bad text is
 * refused, and that the tree writes itself back without loss. Small builders make the expected
 * values, and two parameterized suites run one value line or one bad input per case. The later
 * tests cover encodings, zero bytes, names that differ in case, the written layout and deletion.
 * Large inputs run on a thread with a small stack, which hands its results back through flags that
 * are read after the join.
 */
#include "framework/settings/CRegistryTree.h"

#include "tests/support/LargeSettingsFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <pthread.h>

namespace
{

using Value = CRegistryTree::Value;

// Takes ints so that a list can mix numbers, hex constants and character literals; the cast keeps
// the low eight bits, so list values should lie in 0 to 255.
std::vector<unsigned char> Bytes(std::initializer_list<int> list)
{
    std::vector<unsigned char> bytes;
    for (int n : list)
        bytes.push_back(static_cast<unsigned char>(n));
    return bytes;
}

// Builds the value that a quoted string parses to: the characters and one closing zero byte.
// Text("") therefore holds one byte, not none, and Text("1") holds 31 00.
Value Text(const std::string& strText)
{
    Value value{REG_SZ, std::vector<unsigned char>(strText.begin(), strText.end())};
    value.data.push_back(0);
    return value;
}

// Gives null both for a missing key and for a missing value. The path must be one that SplitPath
// accepts, since its result is dereferenced unchecked.
const Value* Lookup(const CRegistryTree& tree, const std::string& strKey,
                    const std::string& strName)
{
    const CRegistryTree::Key* pKey = tree.Find(*CRegistryTree::SplitPath(strKey));
    return pKey != nullptr ? pKey->FindValue(strName) : nullptr;
}

struct ValueCase
{
    // The value line without its heading. It may span several physical lines when a backslash
    // continues it.
    const char* pszLine;
    Value expected;
};

class RegistryTreeValueLine : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(RegistryTreeValueLine, ParsesToTypeAndBytes)
{
    // The heading supplies the key that a value line must stand under. The added newline also
    // completes the case that ends in a carriage return, making it a CR LF line.
    std::string strText = std::string("[HKEY_CURRENT_USER\\k]\n") + GetParam().pszLine + "\n";
    std::optional<CRegistryTree> tree = CRegistryTree::Parse(strText);
    ASSERT_TRUE(tree) << GetParam().pszLine;
    const CRegistryTree::Key* pKey = tree->Find({"HKEY_CURRENT_USER", "k"});
    ASSERT_NE(pKey, nullptr);
    // Must be fatal, because the next line indexes the first value. It also shows that a continued
    // hex line yields one value and not several.
    ASSERT_EQ(pKey->GetValues().size(), 1u);
    EXPECT_EQ(pKey->GetValues()[0].second, GetParam().expected) << GetParam().pszLine;

    // Written again and read back, the value is the same.
    std::optional<CRegistryTree> again = CRegistryTree::Parse(tree->Format());
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *tree);
}

// The dword form is stored low byte first, so 0000000a becomes 0a 00 00 00. The hex(n) form keeps
// type and bytes exactly as given: hex(4):01,02 is a REG_DWORD of two bytes, and hex(1):61 is a
// string with no closing zero. Such values have no plain dword or quoted form that reads back the
// same, so the round trip fails if the writer picks the form by type alone.
INSTANTIATE_TEST_SUITE_P(
    Forms, RegistryTreeValueLine,
    ::testing::Values(
        ValueCase{R"("a"="/home/me/points")", Text("/home/me/points")},
        ValueCase{R"("a"="C:\\dir\\\"q\"")", Text("C:\\dir\\\"q\"")},
        ValueCase{R"("a"="")", Text("")},
        ValueCase{R"("a"="로컬 응용 프로그램")", Text("로컬 응용 프로그램")},
        ValueCase{R"(@="unnamed")", Text("unnamed")},
        ValueCase{R"("a"=dword:0000000a)", Value{REG_DWORD, Bytes({10, 0, 0, 0})}},
        ValueCase{R"("a"=dword:FFFFFFFF)", Value{REG_DWORD, Bytes({255, 255, 255, 255})}},
        ValueCase{R"("a"=hex:01,ab,FF)", Value{REG_BINARY, Bytes({1, 0xab, 0xff})}},
        ValueCase{R"("a"=hex:)", Value{REG_BINARY, {}}},
        ValueCase{R"("a"=hex(7):61,00,00)", Value{REG_MULTI_SZ, Bytes({'a', 0, 0})}},
        ValueCase{R"("a"=hex(0):)", Value{REG_NONE, {}}},
        ValueCase{R"("a"=hex(ffffffff):05)", Value{0xffffffffu, Bytes({5})}},
        ValueCase{R"("a"=hex(4):01,02)", Value{REG_DWORD, Bytes({1, 2})}},
        ValueCase{R"("a"=hex(1):61,0a,62,00)", Value{REG_SZ, Bytes({'a', '\n', 'b', 0})}},
        ValueCase{R"("a"=hex(1):61,00,62,00)", Value{REG_SZ, Bytes({'a', 0, 'b', 0})}},
        ValueCase{R"("a"=hex(1):61)", Value{REG_SZ, Bytes({'a'})}},
        ValueCase{"\"a\"=hex:01,\\\n  02,\\\n  03", Value{REG_BINARY, Bytes({1, 2, 3})}},
        ValueCase{"\"a\" = \"spaced\"  \r", Text("spaced")}));

// The parameter is a plain C string and so ends at its first zero byte. Inputs that contain zero
// bytes need a std::string with a length and have their own test.
class RegistryTreeMalformed : public ::testing::TestWithParam<const char*>
{
};

TEST_P(RegistryTreeMalformed, IsRefused)
{
    EXPECT_FALSE(CRegistryTree::Parse(GetParam())) << GetParam();
}

// Covers text outside a key, broken headings, the deletion forms ([-key] and "a"=-), and bad data.
// Limits to note: a dword of nine digits is too long, a hex byte needs two digits, and a comma or
// a continuation with nothing after it is an error. The last literal is split because E is a hex
// digit and would otherwise be read as part of the \x7f escape.
INSTANTIATE_TEST_SUITE_P(
    Forms, RegistryTreeMalformed,
    ::testing::Values(
        "\"a\"=\"before any key\"\n", "[HKEY_CURRENT_USER\\k\n", "[HKEY_CURRENT_USER\\\\k]\n",
        "[HKEY_CURRENT_USER\\k\\]\n", "[]\n", "[software\\k]\n", "[-HKEY_CURRENT_USER\\k]\n",
        "[HKEY_CURRENT_USER\\k]\n\"a\"=-\n", "[HKEY_CURRENT_USER\\k]\n\"a\"=\"bad \\n escape\"\n",
        "[HKEY_CURRENT_USER\\k]\n\"a\"=\"unterminated\n",
        "[HKEY_CURRENT_USER\\k]\n\"a\"=\"x\" trailing\n", "[HKEY_CURRENT_USER\\k]\n\"a\"=dword:\n",
        "[HKEY_CURRENT_USER\\k]\n\"a\"=dword:123456789\n",
        "[HKEY_CURRENT_USER\\k]\n\"a\"=dword:xyz\n", "[HKEY_CURRENT_USER\\k]\n\"a\"=hex:1,2\n",
        "[HKEY_CURRENT_USER\\k]\n\"a\"=hex:01,\n", "[HKEY_CURRENT_USER\\k]\n\"a\"=hex:01,\\\n",
        "[HKEY_CURRENT_USER\\k]\n\"a\"=hex(g):01\n", "[HKEY_CURRENT_USER\\k]\n\"a\"=hex(1)01\n",
        "[HKEY_CURRENT_USER\\k]\n\"a\"=str:x\n", "[HKEY_CURRENT_USER\\k]\n\"a\"\n",
        "[HKEY_CURRENT_USER\\k]\nFile1=x\n", "garbage\n",
        "\x7f"
        "ELF\x01\x01"));

TEST(RegistryTree, ReadsHeaderCommentsBlankLinesCrLfAndByteOrderMark)
{
    std::optional<CRegistryTree> tree = CRegistryTree::Parse(
        "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n; a comment\r\n"
        "[HKEY_CURRENT_USER\\a]\r\n  \"x\"=\"1\"\r\n\r\n");
    ASSERT_TRUE(tree);
    ASSERT_NE(Lookup(*tree, "HKEY_CURRENT_USER\\a", "x"), nullptr);
    EXPECT_EQ(*Lookup(*tree, "HKEY_CURRENT_USER\\a", "x"), Text("1"));
    // The older header line is accepted too, and a heading without values is valid.
    EXPECT_TRUE(CRegistryTree::Parse("REGEDIT4\n[HKEY_CURRENT_USER\\a]\n"));
    // Empty text gives an empty tree, not a failure, so callers can tell it from damage.
    EXPECT_TRUE(CRegistryTree::Parse(""));
}

// The UTF-16 LE form of a UTF-8 text, with its byte-order mark, as an
// export of the registry editor has it.
std::string Utf16Le(const std::string& strUtf8)
{
    std::string strOut = "\xFF\xFE";
    // Advances by whole UTF-8 sequences. The input must be valid UTF-8, since continuation bytes
    // are read without a check on their form or on the end of the text.
    for (std::size_t i = 0; i < strUtf8.size();)
    {
        const auto c = static_cast<unsigned char>(strUtf8[i]);
        char32_t nCode = c;
        std::size_t nLength = 1;
        // Tested from the longest form down, because a lead byte of F0 would also pass the smaller
        // limits. The mask strips the length bits and leaves the payload.
        if (c >= 0xF0)
            nCode = c & 0x07, nLength = 4;
        else if (c >= 0xE0)
            nCode = c & 0x0F, nLength = 3;
        else if (c >= 0xC0)
            nCode = c & 0x1F, nLength = 2;
        // Each continuation byte adds six bits: C3 A9 starts as 3, and (3 << 6) | 29 hex gives E9.
        for (std::size_t k = 1; k < nLength; ++k)
            nCode = (nCode << 6) | (static_cast<unsigned char>(strUtf8[i + k]) & 0x3F);
        i += nLength;
        // Writes one 16-bit unit low byte first, so n must not exceed FFFF; larger code points are
        // split before they get here.
        auto unit = [&](char32_t n)
        {
            strOut.push_back(static_cast<char>(n & 0xFF));
            strOut.push_back(static_cast<char>(n >> 8));
        };
        // Code points above FFFF become a surrogate pair. For U+1F600 the offset is F600, its
        // upper part 3D gives D83D and its lower ten bits 200 give DE00, written as 3D D8 00 DE.
        if (nCode >= 0x10000)
        {
            unit(0xD800 + ((nCode - 0x10000) >> 10));
            unit(0xDC00 + ((nCode - 0x10000) & 0x3FF));
        }
        else
            unit(nCode);
    }
    return strOut;
}

// An export in UTF-16 LE is read as the same text in UTF-8 would be, and is
// written back in UTF-16 LE; bytes that are no UTF-16 are damage.
TEST(RegistryTree, ReadsAndWritesBackUtf16Exports)
{
    // The text holds Korean letters, which take one unit each, and a character beyond FFFF, which
    // takes a pair, so both paths of the conversion are used.
    const std::string strText = "Windows Registry Editor Version 5.00\r\n\r\n"
                                "[HKEY_CURRENT_USER\\software\\로컬 응용 프로그램\\Dolmi]\r\n"
                                "\"File1\"=\"/home/me/점 \xF0\x9F\x98\x80\"\r\n";
    std::optional<CRegistryTree> tree = CRegistryTree::Parse(Utf16Le(strText));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->GetEncoding(), CRegistryTree::Encoding::Utf16Le);
    const std::string strKey = "HKEY_CURRENT_USER\\software\\로컬 응용 프로그램\\Dolmi";
    ASSERT_NE(Lookup(*tree, strKey, "File1"), nullptr);
    EXPECT_EQ(*Lookup(*tree, strKey, "File1"), Text("/home/me/점 \xF0\x9F\x98\x80"));

    // A key that was not in the input makes the written text depend on the tree as changed. The
    // UTF-8 tree below gets the same key, so the two outputs can be compared.
    tree->Create(*CRegistryTree::SplitPath(strKey + "\\Settings"));
    const std::string strWritten = tree->Format();
    std::optional<CRegistryTree> utf8 = CRegistryTree::Parse(strText);
    ASSERT_TRUE(utf8);
    utf8->Create(*CRegistryTree::SplitPath(strKey + "\\Settings"));
    EXPECT_EQ(strWritten, Utf16Le(utf8->Format()));
    EXPECT_EQ(CRegistryTree::Parse(strWritten), tree);

    // Three kinds of damage: an odd byte at the end, a high surrogate D800 with nothing after it,
    // and a low surrogate DC00 with no high one before it. The strings with zero bytes are given a
    // length, as a plain literal would stop at the first zero.
    for (const std::string& strBad :
         {Utf16Le(strText) + "x", Utf16Le(strText) + std::string("\x00\xD8", 2),
          Utf16Le(strText) + std::string("\x00\xDC\x41\x00", 4)})
        EXPECT_FALSE(CRegistryTree::Parse(strBad));
}

// A zero byte is never part of the text: in a value, a name, a heading or a
// comment it is damage, not the end of a path.
TEST(RegistryTree, RefusesAZeroByteAnywhere)
{
    const std::string strKey = "[HKEY_CURRENT_USER\\k]\n";
    for (const std::string& strText :
         {strKey + std::string("\"File1\"=\"/home/me/a\0/etc/passwd\"\n", 32),
          strKey + std::string("\"Fi\0le1\"=\"/a\"\n", 15),
          std::string("[HKEY_CURRENT_USER\\k\0]\n", 23), strKey + std::string("; a\0\n", 5)})
    {
        // Guards the test itself: had the zero byte been lost in building the string, a refusal
        // below would prove nothing.
        ASSERT_NE(strText.find('\0'), std::string::npos);
        EXPECT_FALSE(CRegistryTree::Parse(strText)) << strText;
    }
    EXPECT_FALSE(
        CRegistryTree::Parse(Utf16Le(strKey + "\"File1\"=\"/a\"\n") + std::string("\0\0", 2)));
    // Zero bytes spelled as hex digits are data, not part of the text, so a string value may hold
    // them.
    EXPECT_TRUE(CRegistryTree::Parse(strKey + "\"File1\"=hex(1):2f,00,61,00\n"));
}

TEST(RegistryTree, MergesHeadingsAndValuesThatDifferOnlyInAsciiCase)
{
    std::optional<CRegistryTree> tree =
        CRegistryTree::Parse("[HKEY_CURRENT_USER\\Software\\Dolmi]\n\"File1\"=\"old\"\n"
                             "[hkey_current_user\\SOFTWARE\\dolmi]\n\"FILE1\"=\"new\"\n");
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->GetRoot().GetSubKeys().size(), 1u);
    const CRegistryTree::Key* pKey = tree->Find({"HKEY_CURRENT_USER", "software", "DOLMI"});
    ASSERT_NE(pKey, nullptr);
    // The spelling met first stays for keys and value names, while the data comes from the last
    // assignment.
    EXPECT_EQ(pKey->GetName(), "Dolmi");
    ASSERT_EQ(pKey->GetValues().size(), 1u);
    EXPECT_EQ(pKey->GetValues()[0].first, "File1");
    EXPECT_EQ(pKey->GetValues()[0].second, Text("new"));
}

// Only ASCII letters are folded; other bytes must match exactly, and a trailing space makes a
// different name.
TEST(RegistryTree, ComparesNonAsciiNamesExactly)
{
    EXPECT_TRUE(CRegistryTree::NamesEqual("Recent File List", "RECENT FILE LIST"));
    EXPECT_TRUE(CRegistryTree::NamesEqual("로컬 응용", "로컬 응용"));
    EXPECT_FALSE(CRegistryTree::NamesEqual("로컬 응용", "로컬 응용 "));
    // Non-ASCII letters are not folded: É and é are different names.
    EXPECT_FALSE(CRegistryTree::NamesEqual("\xC3\x89", "\xC3\xA9"));
}

TEST(RegistryTree, WritesKeysWithValuesAndEmptyLeavesOnly)
{
    CRegistryTree tree;
    // Create makes the missing parents and returns the last key, so a value can be set on it
    // directly.
    tree.Create({"HKEY_CURRENT_USER", "software", "app", "Settings"})
        .SetValue("PreviewPages", Value{REG_DWORD, Bytes({3, 0, 0, 0})});
    tree.Create({"HKEY_CURRENT_USER", "software", "app", "Empty"});
    tree.Create({"HKEY_CURRENT_USER", "software", "app", "Recent File List"})
        .SetValue("File1", Text("/home/me/a \"b\" \\c"));

    // The keys software and app get no heading of their own, since the headings below imply them.
    // Empty has neither values nor subkeys and would be lost without one. Keys appear in the order
    // of creation, with a blank line before each heading and none at the end.
    EXPECT_EQ(tree.Format(), "Windows Registry Editor Version 5.00\n"
                             "\n"
                             "[HKEY_CURRENT_USER\\software\\app\\Settings]\n"
                             "\"PreviewPages\"=dword:00000003\n"
                             "\n"
                             "[HKEY_CURRENT_USER\\software\\app\\Empty]\n"
                             "\n"
                             "[HKEY_CURRENT_USER\\software\\app\\Recent File List]\n"
                             "\"File1\"=\"/home/me/a \\\"b\\\" \\\\c\"\n");
    std::optional<CRegistryTree> again = CRegistryTree::Parse(tree.Format());
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, tree);
}

TEST(RegistryTree, DeletesAKeyWithEverythingBelowIt)
{
    CRegistryTree tree;
    tree.Create({"HKEY_CURRENT_USER", "a", "b", "c"}).SetValue("x", Text("1"));
    tree.Create({"HKEY_CURRENT_USER", "a", "d"});
    // The path matches in another case, and b goes together with c below it, while the sibling d
    // stays.
    EXPECT_TRUE(tree.Delete({"HKEY_CURRENT_USER", "A", "B"}));
    EXPECT_EQ(tree.Find({"HKEY_CURRENT_USER", "a", "b", "c"}), nullptr);
    EXPECT_NE(tree.Find({"HKEY_CURRENT_USER", "a", "d"}), nullptr);
    EXPECT_FALSE(tree.Delete({"HKEY_CURRENT_USER", "a", "b"}));
    // An empty path names the root, which cannot be deleted.
    EXPECT_FALSE(tree.Delete({}));
}

// Runs fn on a thread with a small stack (256 KiB), so that work that grows
// the stack with the depth of its input overflows it at once.
void RunOnSmallStack(const std::function<void()>& fn)
{
    // A failed ASSERT here leaves only this helper, not the calling test, so callers must detect
    // by their own results that fn did not run.
    pthread_attr_t attr;
    ASSERT_EQ(::pthread_attr_init(&attr), 0);
    ASSERT_EQ(::pthread_attr_setstacksize(&attr, 256 * 1024), 0);
    pthread_t thread;
    // pthread_create passes a plain void pointer, so the const is cast away; the thread only calls
    // the function. The join below keeps fn alive for as long as the thread uses it.
    auto pFn = const_cast<std::function<void()>*>(&fn);
    ASSERT_EQ(::pthread_create(
                  &thread, &attr,
                  [](void* pArg) -> void*
                  {
                      (*static_cast<std::function<void()>*>(pArg))();
                      return nullptr;
                  },
                  pFn),
              0);
    ::pthread_join(thread, nullptr);
    ::pthread_attr_destroy(&attr);
}

// The result has nLevels + 1 parts, the first being HKEY_CURRENT_USER.
std::string DeepPath(std::size_t nLevels)
{
    std::string strPath = "HKEY_CURRENT_USER";
    for (std::size_t i = 0; i < nLevels; ++i)
        strPath += "\\K"; // looked up in another case than written
    return strPath;
}

// The bytes count up from 0 to 255 and start over. The pattern must match the one in
// LargeSettingsFiles::HugeValue, or the lookup in the large test fails.
Value HugeBytes(std::size_t nBytes)
{
    Value value{REG_BINARY, {}};
    for (std::size_t i = 0; i < nBytes; ++i)
        value.data.push_back(static_cast<unsigned char>(i % 256));
    return value;
}

// An input far beyond what the program writes, at about the most that the
// store reads (CRegistry::kMaxFileSize), and the key and value that it ends
// with, with the value's bytes.
struct LargeInput
{
    // Also serves as the suffix of the test name, so it must be unique and use only characters
    // that GoogleTest allows there.
    const char* pszName;
    // Functions rather than finished strings, so a large text is built when its test runs and not
    // when the cases are registered.
    std::function<std::string()> text;
    std::function<std::string()> lastKey;
    const char* pszLastValue;
    std::function<Value()> lastValue;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LargeInput. Without it a failure would print the raw bytes of the struct.
void PrintTo(const LargeInput& input, std::ostream* pOut)
{
    *pOut << input.pszName;
}

class RegistryTreeLargeInput : public ::testing::TestWithParam<LargeInput>
{
};

// Inputs of any depth and breadth parse, write out and read back, and copy,
// compare and go away, on a stack far smaller than their depth would need
// with a frame per level.
TEST_P(RegistryTreeLargeInput, ParsesWritesCopiesAndGoes)
{
    const LargeInput& input = GetParam();
    const std::string strText = input.text();
    const std::string strLastKey = input.lastKey();
    const Value lastValue = input.lastValue();
    // All flags start false, so a parse failure or a thread that never started shows up as failed
    // expectations.
    bool bParsed = false;
    bool bFound = false;
    bool bRoundTrip = false;
    bool bCopyEqual = false;
    bool bDeleted = false;
    // The trees live inside the lambda, so their destruction runs on the small stack as well. The
    // flags need no lock, because the thread is joined before they are read.
    RunOnSmallStack(
        [&]
        {
            std::optional<CRegistryTree> tree = CRegistryTree::Parse(strText);
            bParsed = tree.has_value();
            if (!tree)
                return;
            const Value* pValue = Lookup(*tree, strLastKey, input.pszLastValue);
            bFound = pValue != nullptr && *pValue == lastValue;
            std::optional<CRegistryTree> again = CRegistryTree::Parse(tree->Format());
            // The check of again must come first, as the later operands dereference it. Formatting
            // the reread tree must give the same text, so writing is stable.
            bRoundTrip = again && *again == *tree && again->Format() == tree->Format();
            CRegistryTree copy = *tree;
            bCopyEqual = copy == *tree;
            // Emptying the copy must leave the original unchanged; if the two shared keys, they
            // would still compare equal here.
            bDeleted = copy.Delete({"HKEY_CURRENT_USER"}) && !(copy == *tree) &&
                       copy.GetRoot().GetSubKeys().empty();
        });
    EXPECT_TRUE(bParsed);
    EXPECT_TRUE(bFound);
    EXPECT_TRUE(bRoundTrip);
    EXPECT_TRUE(bCopyEqual);
    EXPECT_TRUE(bDeleted);
}

INSTANTIATE_TEST_SUITE_P(
    AnyDepthAndBreadth, RegistryTreeLargeInput,
    ::testing::Values(
        // 100 KB; 50,000 frames of even 16 bytes would need three times the stack.
        LargeInput{"DeepKey", [] { return LargeSettingsFiles::DeepKey(50'000); },
                   [] { return DeepPath(50'000); }, "deep", [] { return Text("end"); }},
        // About 1 MiB each.
        LargeInput{"ManyKeys", [] { return LargeSettingsFiles::ManyKeys(15'000); },
                   [] { return std::string("HKEY_CURRENT_USER\\software\\Many\\key14999"); },
                   "file1", [] { return Text("/home/me/14999"); }},
        LargeInput{"ManyValues", [] { return LargeSettingsFiles::ManyValues(35'000); },
                   [] { return std::string("HKEY_CURRENT_USER\\software\\Many"); }, "VALUE34999",
                   [] {
                       // 88b7 hex is 34999, the number of the last value, stored low byte first.
                       return Value{REG_DWORD, Bytes({0xb7, 0x88, 0, 0})};
                   }},
        LargeInput{"HugeValue", [] { return LargeSettingsFiles::HugeValue(300'000); },
                   [] { return std::string("HKEY_CURRENT_USER\\software\\Huge"); }, "Data",
                   [] { return HugeBytes(300'000); }}),
    [](const ::testing::TestParamInfo<LargeInput>& caseInfo) { return caseInfo.param.pszName; });

// Deleting from the middle keeps every other name findable at its new place,
// in a key with few names (searched one by one) and with many (indexed).
TEST(RegistryTree, FindsEveryNameAfterDeletionsFromTheMiddle)
{
    for (const int nNames : {6, 9, 40})
    {
        SCOPED_TRACE(nNames);
        CRegistryTree tree;
        // This reference points into the tree and is used to the end of the loop body, so only
        // things below this key may change meanwhile.
        CRegistryTree::Key& parent = tree.Create({"HKEY_CURRENT_USER", "p"});
        for (int i = 0; i < nNames; ++i)
        {
            parent.SubKey("Key" + std::to_string(i));
            parent.SetValue("Value" + std::to_string(i), Text(std::to_string(i)));
        }
        // Key2 goes before Key0, so later names move by one place and then by another; a stale
        // position would show in the lookups below.
        EXPECT_TRUE(parent.DeleteSubKey("KEY2"));
        EXPECT_TRUE(parent.DeleteValue("value2"));
        EXPECT_TRUE(parent.DeleteSubKey("Key0"));
        EXPECT_TRUE(parent.DeleteValue("Value0"));
        EXPECT_FALSE(parent.DeleteSubKey("Key2"));
        EXPECT_FALSE(parent.DeleteValue("Value0"));
        for (int i = 1; i < nNames; ++i)
        {
            if (i == 2)
                continue;
            const std::string strNumber = std::to_string(i);
            // Looks up in another case than was stored, while GetName must still give the stored
            // spelling.
            const CRegistryTree::Key* pKey = parent.FindSubKey("key" + strNumber);
            ASSERT_NE(pKey, nullptr) << i;
            EXPECT_EQ(pKey->GetName(), "Key" + strNumber);
            const Value* pValue = parent.FindValue("VALUE" + strNumber);
            ASSERT_NE(pValue, nullptr) << i;
            EXPECT_EQ(*pValue, Text(strNumber));
        }
        EXPECT_EQ(parent.FindSubKey("Key0"), nullptr);
        EXPECT_EQ(parent.FindValue("Value2"), nullptr);
        ASSERT_EQ(parent.GetSubKeys().size(), static_cast<std::size_t>(nNames - 2));
        // Deletion keeps the order: with Key0 and Key2 gone the list starts Key1, Key3, so index 1
        // is Key3.
        EXPECT_EQ(parent.GetSubKeys()[1].GetName(), "Key3");
        EXPECT_EQ(parent.GetValues()[1].first, "Value3");
        // Names added after the deletions go last and are found; setting an
        // existing value in another case changes it in place.
        parent.SubKey("Key2");
        // Compares addresses, so the lookup must return the very element at the end of the list
        // and not an equal one elsewhere.
        EXPECT_EQ(&parent.GetSubKeys().back(), parent.FindSubKey("key2"));
        parent.SetValue("VALUE1", Text("one"));
        EXPECT_EQ(parent.GetValues()[0].first, "Value1");
        EXPECT_EQ(*parent.FindValue("value1"), Text("one"));
        // Still two fewer than at first, as only a subkey was added and the value was overwritten.
        EXPECT_EQ(parent.GetValues().size(), static_cast<std::size_t>(nNames - 2));
    }
}

} // namespace
