/*
 * Tests the list of recently used files from adding a path to showing it in the menu. Add puts a
 * full path in front, ReadList and WriteList move the fixed number of slots between memory and a
 * profile section, GetDisplayName shortens a path, and UpdateMenu turns the entries into menu
 * items. The fixtures build on each other: the first provides a profile, a registry and a list of
 * four slots, the display tests add path cases, and the menu tests add a menu with a place-holder.
 * Since relative names and shortening depend on the current folder, the fixture notes it at the
 * start and returns to it.
 */
#include "framework/app/CProfile.h"
#include "framework/app/CRecentFileList.h"
#include "framework/core/AfxRes.h"
#include "framework/core/CCmdUI.h"
#include "framework/core/CMenu.h"
#include "framework/file/CFileException.h"

#include "tests/support/ExceptionCause.h"
#include "tests/support/SettingsDir.h"

#include <gtest/gtest.h>

#include <climits>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

const std::string kKeyText = "로컬 응용 프로그램 마법사에서 생성된 응용 프로그램";
const std::string kListKey = "software\\" + kKeyText + "\\Dolmi\\Recent File List";
// The text of the menu item while there are no files; the menu tests expect it back after the last
// file has gone.
const std::string kPlaceHolder = "최근에 사용한 파일";

using Names = std::vector<std::string>;

class RecentFileListTest : public SettingsDirTest
{
protected:
    void SetUp() override
    {
        SettingsDirTest::SetUp();
        m_profile.SetRegistryKey(kKeyText, "Dolmi");
        char szOld[4096];
        ASSERT_NE(::getcwd(szOld, sizeof szOld), nullptr);
        // Tests change the current folder, which belongs to the whole process, so the starting one
        // is remembered for TearDown.
        m_strOldDir = szOld;
    }

    void TearDown() override
    {
        // Leaves the test's folder before the base class cleans up.
        ASSERT_EQ(::chdir(m_strOldDir.c_str()), 0);
        SettingsDirTest::TearDown();
    }

    // Expected paths are built from this and not from m_dir, because getcwd gives the folder with
    // symbolic links resolved and the two may differ. Gives an empty text on failure.
    static std::string CurrentDir()
    {
        char szDir[4096];
        return ::getcwd(szDir, sizeof szDir) != nullptr ? szDir : "";
    }

    // Copies all slots, empty ones included, so a comparison also settles where the gaps are.
    static Names Entries(const CRecentFileList& list)
    {
        Names names;
        for (int i = 0; i < list.GetSize(); ++i)
            names.push_back(list[i]);
        return names;
    }

    // Writes values straight into the list's section, past the list itself. That allows contents
    // which Add would not produce, such as gaps, duplicates and numbers beyond the list's size.
    void Store(const std::vector<std::pair<std::string, std::string>>& values)
    {
        ASSERT_TRUE(m_registry.CreateKey(kListKey));
        for (const auto& [strName, strPath] : values)
            ASSERT_TRUE(m_registry.SetValue(kListKey, strName, CRegistry::MakeString(strPath)));
    }

    CProfile m_profile;
    CRegistry m_registry;
    // Must stay declared after m_profile, which it is constructed with. With start 0 and the
    // format "File%d", the four slots are stored as File1 to File4.
    CRecentFileList m_list{m_profile, 0, "Recent File List", "File%d", 4};
    std::string m_strOldDir;
};

TEST_F(RecentFileListTest, KeepsTheMostRecentFirstWithoutDuplicates)
{
    m_list.Add("/data/P");
    m_list.Add("/data/Q");
    m_list.Add("/data/P");
    // The second /data/P does not take a new slot: the entry moves from second to first place and
    // /data/Q slides down.
    EXPECT_EQ(Entries(m_list), (Names{"/data/P", "/data/Q", "", ""}));
    m_list.Add("/data/R");
    EXPECT_EQ(Entries(m_list), (Names{"/data/R", "/data/P", "/data/Q", ""}));
    // Saving under the name already first changes nothing.
    m_list.Add("/data/R");
    EXPECT_EQ(Entries(m_list), (Names{"/data/R", "/data/P", "/data/Q", ""}));
    for (const char* pszPath : {"/data/S", "/data/T", "/data/U", "/data/V"})
        m_list.Add(pszPath);
    // Four new paths fill all four slots, so the earlier entries have dropped off the end.
    EXPECT_EQ(Entries(m_list), (Names{"/data/V", "/data/U", "/data/T", "/data/S"}));
    // The oldest entry moves to the top.
    m_list.Add("/data/S");
    EXPECT_EQ(Entries(m_list), (Names{"/data/S", "/data/V", "/data/U", "/data/T"}));
}

// "points" is completed with the current folder, and double slashes, "." and ".." are resolved
// before the comparison. Both spellings of /data/P therefore make one entry, while /data/p stays
// separate because case counts.
TEST_F(RecentFileListTest, AddsFullPathsComparedExactly)
{
    ASSERT_EQ(::chdir(m_dir.c_str()), 0);
    m_list.Add("points");
    m_list.Add("/data//sub/../P");
    m_list.Add("/data/./P");
    m_list.Add("/data/p");
    EXPECT_EQ(Entries(m_list), (Names{"/data/p", "/data/P", CurrentDir() + "/points", ""}));
}

// A long path is kept whole, never cut into another name; only one that the
// system would refuse (PATH_MAX bytes or more) is refused here too.
TEST_F(RecentFileListTest, KeepsLongPathsWholeUpToTheSystemLimit)
{
    m_list.Add("/data/P");
    // 300 bytes in a single component. Add takes the path as text, so no such file has to exist.
    const std::string strLong = "/" + std::string(299, 'a');
    m_list.Add(strLong);
    EXPECT_EQ(m_list[0], strLong);

    // The limit counts bytes, not characters.
    std::string strKorean = "/";
    // Each of these characters takes three bytes in UTF-8. With a PATH_MAX of 4096, 1364 of them
    // and the slash make 4093 bytes, and two more letters bring the path to 4095, the longest one
    // accepted.
    for (int i = 0; i < (PATH_MAX - 2) / 3; ++i)
        strKorean += "점";
    strKorean.append(PATH_MAX - 1 - strKorean.size(), 'x');
    ASSERT_EQ(strKorean.size(), static_cast<std::size_t>(PATH_MAX - 1));
    m_list.Add(strKorean);
    EXPECT_EQ(m_list[0], strKorean);

    // One more byte reaches PATH_MAX. The exception must come before the list is touched, as the
    // comparison after it shows.
    EXPECT_EQ(CauseOf<CFileException>([&] { m_list.Add(strKorean + "b"); }),
              CFileException::badPath);
    EXPECT_EQ(Entries(m_list), (Names{strKorean, strLong, "/data/P", ""}));
}

// The last slot is overwritten by the shift in any case, so a match there needs no search. Adding
// /a finds it in the first slot and leaves the stored duplicate at the end; adding /d then pushes
// that duplicate out.
TEST_F(RecentFileListTest, DoesNotLookAtTheLastEntry)
{
    Store({{"File1", "/a"}, {"File2", "/b"}, {"File3", "/c"}, {"File4", "/a"}});
    m_list.ReadList();
    m_list.Add("/a");
    EXPECT_EQ(Entries(m_list), (Names{"/a", "/b", "/c", "/a"}));
    m_list.Add("/d");
    EXPECT_EQ(Entries(m_list), (Names{"/d", "/a", "/b", "/c"}));
}

// File2 is missing and stays as an empty second slot, and File9 lies beyond the four slots. Adding
// /b shifts the gap down like any other entry instead of filling it, and the empty last slot falls
// off.
TEST_F(RecentFileListTest, ReadsEntriesAsStoredAndMovesEmptyOnesDown)
{
    Store({{"File1", "/a"}, {"File3", "/c"}, {"File9", "/ignored"}});
    m_list.ReadList();
    EXPECT_EQ(Entries(m_list), (Names{"/a", "", "/c", ""}));
    m_list.Add("/b");
    EXPECT_EQ(Entries(m_list), (Names{"/b", "/a", "", "/c"}));
}

TEST_F(RecentFileListTest, RemovesAnEntryAndMovesTheOthersUp)
{
    for (const char* pszPath : {"/d", "/c", "/b", "/a"})
        m_list.Add(pszPath);
    m_list.Remove(1);
    EXPECT_EQ(Entries(m_list), (Names{"/a", "/c", "/d", ""}));
    m_list.Remove(2);
    EXPECT_EQ(Entries(m_list), (Names{"/a", "/c", "", ""}));
    m_list.Remove(0);
    // The same index again: /c moved up into the first slot after the first removal. Removing the
    // last entry leaves a list of empty slots, not a shorter one.
    m_list.Remove(0);
    EXPECT_EQ(Entries(m_list), (Names{"", "", "", ""}));
}

// The list has not been read, so /old is unknown to it and must vanish from the section together
// with the unrelated value. The remaining entries are numbered without a gap: /a and /c become
// File1 and File2.
TEST_F(RecentFileListTest, WritesTheNonEmptyEntriesIntoAFreshSection)
{
    Store({{"File1", "/old"}, {"Unknown", "/x"}});
    m_list.Add("/c");
    m_list.Add("/b");
    m_list.Add("/a");
    m_list.Remove(1);
    m_list.WriteList();

    // The file is parsed instead of asking for values by name, because the number and order of the
    // values matter here.
    std::optional<CRegistryTree> tree = CRegistryTree::Parse(ReadStoreFile());
    ASSERT_TRUE(tree);
    const CRegistryTree::Key* pKey =
        tree->Find({"HKEY_CURRENT_USER", "software", kKeyText, "Dolmi", "Recent File List"});
    ASSERT_NE(pKey, nullptr);
    ASSERT_EQ(pKey->GetValues().size(), 2u);
    EXPECT_EQ(pKey->GetValues()[0],
              (std::pair<std::string, CRegistry::Value>("File1", CRegistry::MakeString("/a"))));
    EXPECT_EQ(pKey->GetValues()[1],
              (std::pair<std::string, CRegistry::Value>("File2", CRegistry::MakeString("/c"))));

    CRecentFileList next(m_profile, 0, "Recent File List", "File%d", 4);
    next.ReadList();
    EXPECT_EQ(Entries(next), (Names{"/a", "/c", "", ""}));
}

// The list is written as one change of the store: a list that is as stored
// leaves the file as it was, wherever its section stands in it.
TEST_F(RecentFileListTest, AListAsStoredLeavesTheFileAlone)
{
    Store({{"File1", "/a"}, {"File2", "/b"}});
    // A second section behind the list's: deleting and recreating the list's section would move it
    // to the end and alter the file even with equal values.
    ASSERT_TRUE(m_registry.CreateKey("software\\" + kKeyText + "\\Dolmi\\Settings"));
    m_list.ReadList();
    const std::string strBefore = ReadStoreFile();
    struct stat before
    {
    };
    ASSERT_EQ(::stat(StoreFile().c_str(), &before), 0);

    // /a is already first, so the list in memory still equals the stored one when it is written.
    m_list.Add("/a");
    m_list.WriteList();
    struct stat after
    {
    };
    ASSERT_EQ(::stat(StoreFile().c_str(), &after), 0);
    // Replacing the file with an identical copy would pass the text comparison but give it another
    // inode number.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadStoreFile(), strBefore);

    // A real change of order must still reach the store, and leave the neighbouring section in
    // place.
    m_list.Add("/b");
    m_list.WriteList();
    CRecentFileList next(m_profile, 0, "Recent File List", "File%d", 4);
    next.ReadList();
    EXPECT_EQ(Entries(next), (Names{"/b", "/a", "", ""}));
    EXPECT_TRUE(m_registry.OpenKey("software\\" + kKeyText + "\\Dolmi\\Settings"));
}

// Reading creates the section as a side effect of the profile's reads. Writing a list without
// entries takes it away again but keeps the application key above it.
TEST_F(RecentFileListTest, AnEmptyListLeavesNoSection)
{
    m_list.ReadList();
    EXPECT_TRUE(m_registry.OpenKey(kListKey));
    m_list.WriteList();
    EXPECT_FALSE(m_registry.OpenKey(kListKey));
    EXPECT_TRUE(m_registry.OpenKey("software\\" + kKeyText + "\\Dolmi"));
}

struct DisplayCase
{
    const char* pszName;
    std::string strPath;
    // Ends with a slash, as GetDisplayName is given it here, so it can be compared directly with
    // the front of a path.
    std::string strCurDir;
    std::string strShown;
};

// GoogleTest finds this overload by argument type and uses it to describe the row in its messages.
void PrintTo(const DisplayCase& c, std::ostream* pStream)
{
    *pStream << c.strPath << " in " << c.strCurDir;
}

class RecentFileDisplayName : public RecentFileListTest,
                              public ::testing::WithParamInterface<DisplayCase>
{
};

TEST_P(RecentFileDisplayName, IsShortenedToThirtyCharacters)
{
    const DisplayCase& c = GetParam();
    // Stored and read back instead of added, so that the path reaches the list exactly as the row
    // spells it.
    Store({{"File1", c.strPath}});
    m_list.ReadList();
    std::string strName = "unchanged";
    ASSERT_TRUE(m_list.GetDisplayName(strName, 0, c.strCurDir));
    EXPECT_EQ(strName, c.strShown);
}

// A file directly in the current folder is shown by name alone, however long. Other paths stay
// whole up to 30 characters. Beyond that the first folder, "/..." and as many of the last folders
// as fit are kept: "/home/.../archive/points" has 24 characters, and "/projects" would make it 33.
// "/home/.../a-long-name-here.dat" fits with exactly 30; a name two characters longer is shown
// alone. The Korean rows count characters, not bytes. An ampersand is left as it is; doubling it
// is up to the menu update.
INSTANTIATE_TEST_SUITE_P(
    Paths, RecentFileDisplayName,
    ::testing::Values(
        DisplayCase{"InTheCurrentFolder", "/work/points", "/work/", "points"},
        DisplayCase{"LongInTheCurrentFolder", "/work/" + std::string(40, 'n'), "/work/",
                    std::string(40, 'n')},
        DisplayCase{"InTheRoot", "/points", "/", "points"},
        DisplayCase{"BelowTheCurrentFolder", "/work/sub/points", "/work/", "/work/sub/points"},
        DisplayCase{"AboveTheCurrentFolder", "/work/points", "/work/sub/", "/work/points"},
        DisplayCase{"ThirtyCharacters", "/work/projects/archive/points1", "/x/",
                    "/work/projects/archive/points1"},
        DisplayCase{"ThirtyOneCharacters", "/work/projects/archive/points12", "/x/",
                    "/work/.../archive/points12"},
        DisplayCase{"LastFoldersThatFit", "/home/me/projects/archive/points", "/x/",
                    "/home/.../archive/points"},
        DisplayCase{"FolderElided", "/home/me/projects/archive/a-long-name-here.dat", "/x/",
                    "/home/.../a-long-name-here.dat"},
        DisplayCase{"NoRoomForAnyFolder", "/home/me/projects/archive/a-rather-long-name.dat", "/x/",
                    "a-rather-long-name.dat"},
        DisplayCase{"NoRoomBesideTheVolume", "/Documents and Settings/user/points", "/x/",
                    "points"},
        DisplayCase{"LastComponentOverThirty", "/home/" + std::string(31, 'x'), "/x/",
                    std::string(31, 'x')},
        DisplayCase{"NameInTheRootOverThirty", "/" + std::string(30, 'x'), "/x/",
                    std::string(30, 'x')},
        DisplayCase{"Ampersand", "/work/a&b", "/work/", "a&b"},
        DisplayCase{"KoreanFitsByCharacters", "/home/사용자/문서/점 파일", "/x/",
                    "/home/사용자/문서/점 파일"},
        DisplayCase{"KoreanShortened", "/home/사용자/문서/아주 긴 폴더 이름입니다/보관/점 파일",
                    "/x/", "/home/.../보관/점 파일"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.pszName); });

// The output text must be left alone when there is no entry, so callers can tell by the result
// only.
TEST_F(RecentFileListTest, AnEmptyEntryHasNoDisplayName)
{
    std::string strName = "unchanged";
    EXPECT_FALSE(m_list.GetDisplayName(strName, 0, "/"));
    EXPECT_EQ(strName, "unchanged");
}

// The File menu around the place-holder, and the update that the menu makes
// for the place-holder's item before it opens.
class RecentFileMenuTest : public RecentFileListTest
{
protected:
    void SetUp() override
    {
        RecentFileListTest::SetUp();
        m_menu.AppendMenu(MF_STRING, ID_FILE_NEW, "새로 만들기(&N)\tCtrl+N");
        m_menu.AppendMenu(MF_SEPARATOR);
        // The place-holder is the third item, with a separator on both sides, so the file items
        // start at index 2.
        m_menu.AppendMenu(MF_STRING | MF_GRAYED, ID_FILE_MRU_FILE1, kPlaceHolder);
        m_menu.AppendMenu(MF_SEPARATOR);
        m_menu.AppendMenu(MF_STRING, ID_APP_EXIT, "끝내기(&X)");
    }

    // Updates the place-holder's item as the menu does; returns the update.
    CCmdUI Update(CRecentFileList& list)
    {
        CCmdUI cmdUI;
        cmdUI.m_pMenu = &m_menu;
        cmdUI.m_nIndexMax = m_menu.GetMenuItemCount();
        for (cmdUI.m_nIndex = 0; cmdUI.m_nIndex < m_menu.GetMenuItemCount(); ++cmdUI.m_nIndex)
        {
            // Works on later openings too, because the first file's item takes over the
            // place-holder's number.
            if (m_menu.GetMenuItemID(static_cast<int>(cmdUI.m_nIndex)) == ID_FILE_MRU_FILE1)
            {
                cmdUI.m_nID = ID_FILE_MRU_FILE1;
                // Inserts items and moves m_nIndex and m_nIndexMax along. The loop must stop right
                // after it, or the increment would spoil the index that the tests check.
                list.UpdateMenu(&cmdUI);
                break;
            }
        }
        return cmdUI;
    }

    // Each item as "id text", "(grayed)" added for a grayed item.
    std::vector<std::string> Items() const
    {
        std::vector<std::string> items;
        for (UINT i = 0; i < m_menu.GetMenuItemCount(); ++i)
        {
            const CMenu::Item& item = m_menu.GetItem(static_cast<int>(i));
            // Separators are listed as well, so positions in the result equal positions in the
            // menu.
            if ((item.nFlags & MF_SEPARATOR) != 0)
            {
                items.push_back("-");
                continue;
            }
            std::string strItem = std::to_string(item.nID) + " " + item.strText;
            if ((item.nFlags & MF_GRAYED) != 0)
                strItem += " (grayed)";
            items.push_back(strItem);
        }
        return items;
    }

    CMenu m_menu;
};

TEST_F(RecentFileMenuTest, ShowsThePlaceHolderGrayedWhileTheListIsEmpty)
{
    Update(m_list);
    EXPECT_EQ(Items(), (std::vector<std::string>{"57600 새로 만들기(&N)\tCtrl+N", "-",
                                                 "57616 " + kPlaceHolder + " (grayed)", "-",
                                                 "57665 끝내기(&X)"}));
}

TEST_F(RecentFileMenuTest, NumbersTheFilesWithAccessKeysInPlaceOfThePlaceHolder)
{
    fs::create_directories(m_dir / "work");
    // Makes strWork the current folder, so its file appears by name alone while the other two keep
    // their folders.
    ASSERT_EQ(::chdir((m_dir / "work").c_str()), 0);
    std::string strWork = CurrentDir();
    m_list.Add("/home/me/projects/archive/points");
    m_list.Add("/data/R&D/a&b");
    m_list.Add(strWork + "/here");
    CCmdUI cmdUI = Update(m_list);

    // Ampersands in paths are doubled because a single one marks the access key in menu text. The
    // third path is also shortened, as in the display tests.
    std::vector<std::string> expected = {
        "57600 새로 만들기(&N)\tCtrl+N",     "-", "57616 &1 here",   "57617 &2 /data/R&&D/a&&b",
        "57618 &3 /home/.../archive/points", "-", "57665 끝내기(&X)"};
    EXPECT_EQ(Items(), expected);
    // The menu's update goes on after the last inserted item.
    EXPECT_EQ(cmdUI.m_nIndex, 4u);
    // Five items less the place-holder plus three files make seven; the files occupy the positions
    // 2 to 4.
    EXPECT_EQ(cmdUI.m_nIndexMax, 7u);

    // Opening the menu again rebuilds the same items.
    Update(m_list);
    EXPECT_EQ(Items(), expected);

    // A fourth file adds an item.
    m_list.Add("/d");
    Update(m_list);
    EXPECT_EQ(Items()[2], "57616 &1 /d");
    // The oldest file is now fourth, with the next number in both its text and its command.
    EXPECT_EQ(Items()[5], "57619 &4 /home/.../archive/points");
    EXPECT_EQ(Items().size(), 8u);
}

TEST_F(RecentFileMenuTest, BringsThePlaceHolderBackWhenTheLastEntryGoes)
{
    m_list.Add("/data/P");
    Update(m_list);
    EXPECT_EQ(Items()[2], "57616 &1 /data/P");
    // By now the menu no longer contains the place-holder's text, so the list has to supply both
    // the text and the grayed state itself.
    m_list.Remove(0);
    Update(m_list);
    EXPECT_EQ(Items(), (std::vector<std::string>{"57600 새로 만들기(&N)\tCtrl+N", "-",
                                                 "57616 " + kPlaceHolder + " (grayed)", "-",
                                                 "57665 끝내기(&X)"}));
}

TEST_F(RecentFileMenuTest, NumbersLongerListsWithoutAccessKeysPastTen)
{
    CRecentFileList list(m_profile, 0, "Recent File List", "File%d", 16);
    // Added from the highest number down, so that /f1 ends up as the most recent and the file
    // numbers match the positions.
    for (int i = 16; i >= 1; --i)
        list.Add("/f" + std::to_string(i));
    Update(list);
    std::vector<std::string> items = Items();
    // The four other items and sixteen files.
    ASSERT_EQ(items.size(), 20u);
    // The tenth entry has its access key on the 0, and the eleventh to fifteenth have none. The
    // sixteenth is shown as number 0, with an access key.
    const std::vector<std::string> expected = {
        "&1 /f1", "&2 /f2",   "&3 /f3",  "&4 /f4",  "&5 /f5",  "&6 /f6",  "&7 /f7",  "&8 /f8",
        "&9 /f9", "1&0 /f10", "11 /f11", "12 /f12", "13 /f13", "14 /f14", "15 /f15", "&0 /f16"};
    // Skips the first item and the separator. The command numbers run on from ID_FILE_MRU_FILE1
    // without a gap.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(items[2 + i], std::to_string(ID_FILE_MRU_FILE1 + i) + " " + expected[i]);
}

} // namespace
