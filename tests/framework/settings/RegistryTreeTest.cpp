#include "framework/settings/CRegistryTree.h"

#include <gtest/gtest.h>

namespace
{

using Value = CRegistryTree::Value;

std::vector<unsigned char> Bytes(std::initializer_list<int> list)
{
    std::vector<unsigned char> bytes;
    for (int n : list)
        bytes.push_back(static_cast<unsigned char>(n));
    return bytes;
}

Value Text(const std::string& strText)
{
    Value value{REG_SZ, std::vector<unsigned char>(strText.begin(), strText.end())};
    value.data.push_back(0);
    return value;
}

const Value* Lookup(const CRegistryTree& tree, const std::string& strKey,
                    const std::string& strName)
{
    const CRegistryTree::Key* pKey = tree.Find(*CRegistryTree::SplitPath(strKey));
    return pKey != nullptr ? pKey->FindValue(strName) : nullptr;
}

struct ValueCase
{
    const char* pszLine;
    Value expected;
};

class RegistryTreeValueLine : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(RegistryTreeValueLine, ParsesToTypeAndBytes)
{
    std::string strText = std::string("[HKEY_CURRENT_USER\\k]\n") + GetParam().pszLine + "\n";
    std::optional<CRegistryTree> tree = CRegistryTree::Parse(strText);
    ASSERT_TRUE(tree) << GetParam().pszLine;
    const CRegistryTree::Key* pKey = tree->Find({"HKEY_CURRENT_USER", "k"});
    ASSERT_NE(pKey, nullptr);
    ASSERT_EQ(pKey->GetValues().size(), 1u);
    EXPECT_EQ(pKey->GetValues()[0].second, GetParam().expected) << GetParam().pszLine;

    // Written again and read back, the value is the same.
    std::optional<CRegistryTree> again = CRegistryTree::Parse(tree->Format());
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *tree);
}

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

class RegistryTreeMalformed : public ::testing::TestWithParam<const char*>
{
};

TEST_P(RegistryTreeMalformed, IsRefused)
{
    EXPECT_FALSE(CRegistryTree::Parse(GetParam())) << GetParam();
}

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
    EXPECT_TRUE(CRegistryTree::Parse("REGEDIT4\n[HKEY_CURRENT_USER\\a]\n"));
    EXPECT_TRUE(CRegistryTree::Parse(""));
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
    EXPECT_EQ(pKey->GetName(), "Dolmi");
    ASSERT_EQ(pKey->GetValues().size(), 1u);
    EXPECT_EQ(pKey->GetValues()[0].first, "File1");
    EXPECT_EQ(pKey->GetValues()[0].second, Text("new"));
}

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
    tree.Create({"HKEY_CURRENT_USER", "software", "app", "Settings"})
        .SetValue("PreviewPages", Value{REG_DWORD, Bytes({3, 0, 0, 0})});
    tree.Create({"HKEY_CURRENT_USER", "software", "app", "Empty"});
    tree.Create({"HKEY_CURRENT_USER", "software", "app", "Recent File List"})
        .SetValue("File1", Text("/home/me/a \"b\" \\c"));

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
    EXPECT_TRUE(tree.Delete({"HKEY_CURRENT_USER", "A", "B"}));
    EXPECT_EQ(tree.Find({"HKEY_CURRENT_USER", "a", "b", "c"}), nullptr);
    EXPECT_NE(tree.Find({"HKEY_CURRENT_USER", "a", "d"}), nullptr);
    EXPECT_FALSE(tree.Delete({"HKEY_CURRENT_USER", "a", "b"}));
    EXPECT_FALSE(tree.Delete({}));
}

} // namespace
