#include "tests/support/CScriptedOsCalls.h"

#include "framework/file/AfxPath.h"

#include <gtest/gtest.h>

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
