#include "tests/support/CScriptedOsCalls.h"
#include "tests/support/CTempDir.h"

#include "framework/file/AfxPath.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <unistd.h>

namespace
{
struct FullPathCase
{
    std::string strPath;
    std::string strFull;
};

class FullPathTest : public testing::TestWithParam<FullPathCase>
{
};

TEST_P(FullPathTest, IsAbsoluteAndNormalised)
{
    std::string strFull = "stale";
    ASSERT_TRUE(AfxFullPath(strFull, GetParam().strPath));
    EXPECT_EQ(strFull, GetParam().strFull);
}

INSTANTIATE_TEST_SUITE_P(Absolute, FullPathTest,
                         testing::Values(FullPathCase{"/home/me/points", "/home/me/points"},
                                         FullPathCase{"/home//me///points", "/home/me/points"},
                                         FullPathCase{"/home/./me/./points", "/home/me/points"},
                                         FullPathCase{"/home/me/../you/points", "/home/you/points"},
                                         FullPathCase{"/../../points", "/points"},
                                         FullPathCase{"/home/me/", "/home/me"},
                                         FullPathCase{"/home/me/..", "/home"},
                                         FullPathCase{"/", "/"}, FullPathCase{"//", "/"},
                                         FullPathCase{"/a/.../b", "/a/.../b"},
                                         FullPathCase{"/a/..b/c.", "/a/..b/c."},
                                         FullPathCase{"/점들/그림 1.pts", "/점들/그림 1.pts"}));

TEST(FullPathTest, RelativePathStartsAtTheCurrentFolder)
{
    char szCwd[4096];
    ASSERT_NE(::getcwd(szCwd, sizeof szCwd), nullptr);
    const std::string strCwd = szCwd;
    std::string strFull;
    ASSERT_TRUE(AfxFullPath(strFull, "points"));
    EXPECT_EQ(strFull, (strCwd == "/" ? "" : strCwd) + "/points");
    ASSERT_TRUE(AfxFullPath(strFull, "./a/../points"));
    EXPECT_EQ(strFull, (strCwd == "/" ? "" : strCwd) + "/points");
}

TEST(FullPathTest, FailsWhenItCannotBeFormed)
{
    std::string strFull;
    EXPECT_FALSE(AfxFullPath(strFull, ""));
    EXPECT_FALSE(AfxFullPath(strFull, std::string("/a\0b", 4)));
    CScriptedOsCalls os;
    os.FailOn(COsCalls::Call::Getcwd, 1, ENOENT);
    EXPECT_FALSE(AfxFullPath(strFull, "points"));
    EXPECT_TRUE(AfxFullPath(strFull, "/points")); // needs no current folder
}

// ".." is read as the kernel reads it: after a symbolic link to a folder it
// goes up from where the link leads. The links before the last ".." are
// resolved; every other component, a link in the last one too, stays.
TEST(FullPathTest, DotDotGoesUpFromWhereALinkLeads)
{
    CTempDir dir;
    const std::string strRoot = std::filesystem::canonical(dir.Path()).string();
    std::filesystem::create_directories(strRoot + "/far/inner/deeper");
    std::filesystem::create_directory_symlink("far/inner", strRoot + "/link");
    std::filesystem::create_symlink("x", strRoot + "/far/lastlink");
    std::filesystem::create_directory_symlink("far", strRoot + "/farlink");
    const struct
    {
        std::string strPath;
        std::string strFull;
    } cases[] = {
        {"/link/../x", "/far/x"},
        {"/link/../../x", "/x"},
        {"/link/deeper/../x", "/far/inner/x"},
        {"/link/./../x", "/far/x"},
        {"/link/..", "/far"},
        {"/link/../lastlink", "/far/lastlink"},
        // No ".." to read: the links stay as they are named.
        {"/link/x", "/link/x"},
        {"/farlink/lastlink", "/farlink/lastlink"},
        {"/link//deeper/./x", "/link/deeper/x"},
        // After the last "..", links stay too.
        {"/link/../inner/../../farlink/lastlink", "/farlink/lastlink"},
        // A folder that is missing: no file there for the kernel either, and
        // ".." takes away the name before it.
        {"/missing/../x", "/x"},
        {"/link/missing/../x", "/link/x"},
    };
    for (const auto& c : cases)
    {
        std::string strFull;
        ASSERT_TRUE(AfxFullPath(strFull, strRoot + c.strPath)) << c.strPath;
        EXPECT_EQ(strFull, strRoot + c.strFull) << c.strPath;
    }

    // The same from a relative name.
    const std::string strOldDir = std::filesystem::current_path().string();
    std::filesystem::current_path(strRoot);
    std::string strFull;
    const bool bFormed = AfxFullPath(strFull, "link/../x");
    std::filesystem::current_path(strOldDir);
    ASSERT_TRUE(bFormed);
    EXPECT_EQ(strFull, strRoot + "/far/x");
}

TEST(PathTest, QuotesComeOffOnlyANameThatBeginsWithOne)
{
    const struct
    {
        std::string strName;
        std::string strUnquoted;
    } cases[] = {
        {"\"/home/me/points\"", "/home/me/points"},
        {"\"points\" and more", "points"},
        {"\"a\"b\"c", "a\"b"},
        {"\"no closing quote", "no closing quote"},
        {"\"\"", ""},
        {"\"", ""},
        // Quotes inside or at the end are part of a Linux file name.
        {"q\"x", "q\"x"},
        {"points\"", "points\""},
        {"a \"b\" c", "a \"b\" c"},
        {" \"lead\"", " \"lead\""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AfxUnquoteName(c.strName), c.strUnquoted) << c.strName;
}

// Names are used whole up to the longest the system takes: PATH_MAX bytes
// with the terminating zero.
TEST(PathTest, TooLongIsWhatTheSystemRefuses)
{
    const struct
    {
        std::size_t nBytes;
        bool bTooLong;
    } cases[] = {
        {1, false},       {259, false},         {260, false},         {PATH_MAX - 1, false},
        {PATH_MAX, true}, {PATH_MAX + 1, true}, {3 * PATH_MAX, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AfxIsPathTooLong("/" + std::string(c.nBytes - 1, 'a')), c.bTooLong) << c.nBytes;
}

TEST(PathTest, CompareIsExact)
{
    EXPECT_TRUE(AfxComparePath("/home/me/points", "/home/me/points"));
    EXPECT_FALSE(AfxComparePath("/home/me/points", "/home/me/Points"));
    EXPECT_FALSE(AfxComparePath("/home/me/points", "/home/me/points/"));
}

TEST(PathTest, FileTitleIsTheLastComponentWithExtension)
{
    EXPECT_EQ(AfxGetFileTitle("/home/me/points.pts"), "points.pts");
    EXPECT_EQ(AfxGetFileTitle("/home/me/.hidden"), ".hidden");
    EXPECT_EQ(AfxGetFileTitle("points"), "points");
    EXPECT_EQ(AfxGetFileTitle("/점/그림"), "그림");
}

TEST(PathTest, FolderOfAPath)
{
    EXPECT_EQ(AfxGetFolder("/home/me/points"), "/home/me");
    EXPECT_EQ(AfxGetFolder("/points"), "/");
    EXPECT_EQ(AfxGetFolder("points"), ".");
}
} // namespace
