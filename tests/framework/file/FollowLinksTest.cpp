/*
 * Runs AfxFollowLinks over a table of link layouts in one temporary folder and checks the path it
 * ends at, whether the chain came to an end, and the error. Each row's links are made, followed
 * from its starting name and removed again, while the two plain files stay for the whole test.
 */
#include "tests/support/CTempDir.h"

#include "framework/file/AfxFollowLinks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Every kind of name that a shortcut, a save and the settings store meet, in
// a folder that holds "points" and "sub/points". Names are relative to the
// folder; in a link's text, "@" stands for the folder.
TEST(FollowLinksTest, LeadsWhereTheKernelWouldAndStopsAtALoop)
{
    CTempDir dir;
    // Expected ends are this root plus plain text, so the root must hold no symbolic link that
    // resolving could replace.
    const std::string strRoot = fs::canonical(dir.Path()).string();
    fs::create_directory(strRoot + "/sub");
    CTempDir::WriteBytes(strRoot + "/points", {1});
    CTempDir::WriteBytes(strRoot + "/sub/points", {2});

    // A chain of n links, "c1" to "c<n>", that ends at "points".
    auto chainOf = [](int nLinks)
    {
        std::vector<std::pair<std::string, std::string>> links;
        // chainOf(3) gives c1 to c2, c2 to c3, c3 to "points". Lengths 40 and 41 lie on either
        // side of the limit.
        for (int i = 1; i <= nLinks; ++i)
            links.emplace_back("c" + std::to_string(i),
                               i == nLinks ? "points" : "c" + std::to_string(i + 1));
        return links;
    };
    const struct
    {
        const char* pszCase;
        std::vector<std::pair<std::string, std::string>> links; // name, text
        std::string strFrom;
        std::string strEnd; // empty: strFrom as given
        // False just for a loop or too long a chain; a missing end still counts as followed, with
        // ENOENT in nError.
        bool bFollowed;
        int nError;
    } cases[] = {
        {"plain file, named untidily", {}, "sub/../points", "", true, 0},
        {"missing file", {}, "sub/../none", "", true, ENOENT},
        {"absolute link", {{"link", "@/points"}}, "link", "points", true, 0},
        {"relative link, read from its folder",
         {{"sub/link", "points"}},
         "sub/link",
         "sub/points",
         true,
         0},
        {"relative link upwards, made full",
         {{"sub/up", "../points"}},
         "sub/up",
         "points",
         true,
         0},
        {"chain across folders",
         {{"link", "sub/hop"}, {"sub/hop", "points"}},
         "link",
         "sub/points",
         true,
         0},
        {"dangling link", {{"link", "sub/new"}}, "link", "sub/new", true, ENOENT},
        {"loop", {{"a", "b"}, {"b", "a"}}, "a", "", false, ELOOP},
        {"chain of 40 links", chainOf(40), "c1", "points", true, 0},
        {"chain of 41 links", chainOf(41), "c1", "", false, ELOOP},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        for (const auto& [strLink, strText] : c.links)
        {
            // "@/points" becomes the root plus "/points"; other text stays relative, to be read
            // from the link's own folder.
            const std::string strTo =
                strText.starts_with('@') ? strRoot + strText.substr(1) : strText;
            fs::create_symlink(strTo, strRoot + "/" + strLink);
        }

        const std::string strFrom = strRoot + "/" + c.strFrom;
        const CLinkEnd end = AfxFollowLinks(strFrom);
        // Without a link the name must come back untidied, "sub/../points" included.
        EXPECT_EQ(end.strPath, c.strEnd.empty() ? strFrom : strRoot + "/" + c.strEnd);
        EXPECT_EQ(end.bFollowed, c.bFollowed);
        EXPECT_EQ(end.nError, c.nError);
        if (c.nError == 0)
        {
            // The end's own status.
            struct stat st = {};
            ASSERT_EQ(::stat(end.strPath.c_str(), &st), 0);
            // The inode tells "points" from "sub/points".
            EXPECT_EQ(end.st.st_ino, st.st_ino);
            EXPECT_TRUE(S_ISREG(end.st.st_mode));
        }

        // Removes the link, not its target; later rows reuse names such as "link" and "c1", and
        // create_symlink throws on a taken name.
        for (const auto& [strLink, strText] : c.links)
            fs::remove(strRoot + "/" + strLink);
    }
}
} // namespace
