// The desktop's recent files: what an add leaves in recently-used.xbel,
// read back through GLib as other programs read it.
#include "framework/ui/main/CXbelRecentFiles.h"
#include "tests/support/CTempDir.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// GLib keys an application's record by this name, so the tests look Dolmi's record up under the
// same constant that Add() was built with.
constexpr const char* kAppName = "io.github.dolmi.Dolmi";
// GLib puts the bookmark's path in place of %f when the record is read, so for a file
// /tmp/t/points the test sees "dolmi /tmp/t/points", not the text here.
constexpr const char* kExec = "dolmi %f";

std::string ReadAll(const std::string& strPath)
{
    // Binary mode keeps each byte, so a comparison before and after an Add() is exact. A file that
    // cannot be opened also gives an empty string: an empty result does not prove that the file
    // exists.
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteAll(const std::string& strPath, const std::string& strText)
{
    // Replaces the whole content but makes no folder, so callers run MakeDataFolder() first. The
    // stream closes on return, which puts the text on disk before an Add() reads it.
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out << strText;
}

std::string UriOf(const std::string& strPath)
{
    // GLib converts only absolute paths; for others it returns null, which becomes an empty string
    // here. The text is copied before g_free(), which accepts null.
    gchar* pszUri = g_filename_to_uri(strPath.c_str(), nullptr, nullptr);
    std::string strUri = pszUri != nullptr ? pszUri : "";
    g_free(pszUri);
    return strUri;
}

// One application's record of one file, as GLib reads it back.
struct AppRecord
{
    std::string strExec; // with %f expanded
    unsigned nCount = 0;
};

// The bookmark file as another program sees it.
class CBookmarks
{
public:
    // Loads the file once, so the object shows the list as it was at that moment; build it after
    // the last Add(). A failed load does not throw: it leaves Loaded() false and GLib's message in
    // Error(), which is why tests assert Loaded() before asking for entries.
    explicit CBookmarks(const std::string& strFile) : m_pFile(g_bookmark_file_new())
    {
        // GLib requires the error pointer to start as null, and hands over an error that the
        // caller must free.
        GError* pError = nullptr;
        m_bLoaded = g_bookmark_file_load_from_file(m_pFile, strFile.c_str(), &pError);
        if (pError != nullptr)
        {
            m_strError = pError->message;
            g_error_free(pError);
        }
    }
    ~CBookmarks() { g_bookmark_file_free(m_pFile); }
    // The object owns m_pFile, and a copy would free the same GLib object twice.
    CBookmarks(const CBookmarks&) = delete;
    CBookmarks& operator=(const CBookmarks&) = delete;

    bool Loaded() const { return m_bLoaded; }
    const std::string& Error() const { return m_strError; }
    int Size() const { return g_bookmark_file_get_size(m_pFile); }
    bool Has(const std::string& strUri) const
    {
        return g_bookmark_file_has_item(m_pFile, strUri.c_str());
    }
    std::string MimeType(const std::string& strUri) const
    {
        // GLib returns a new string, or null for an unknown URI or a missing type; both of those
        // become an empty string.
        gchar* psz = g_bookmark_file_get_mime_type(m_pFile, strUri.c_str(), nullptr);
        std::string str = psz != nullptr ? psz : "";
        g_free(psz);
        return str;
    }
    std::size_t AppCount(const std::string& strUri) const
    {
        // Starts at 0 so that an unknown URI, for which GLib returns no list, counts as no
        // applications.
        gsize nLength = 0;
        gchar** apps = g_bookmark_file_get_applications(m_pFile, strUri.c_str(), &nLength, nullptr);
        g_strfreev(apps);
        return nLength;
    }
    // Gives nullopt both when the URI has no bookmark and when the bookmark has no record under
    // that name, so a test that must tell them apart also uses Has().
    std::optional<AppRecord> App(const std::string& strUri, const std::string& strName) const
    {
        gchar* pszExec = nullptr;
        guint nCount = 0;
        if (!g_bookmark_file_get_application_info(m_pFile, strUri.c_str(), strName.c_str(),
                                                  &pszExec, &nCount, nullptr, nullptr))
            return std::nullopt;
        AppRecord record{pszExec != nullptr ? pszExec : "", nCount};
        g_free(pszExec);
        return record;
    }

private:
    GBookmarkFile* m_pFile;
    bool m_bLoaded = false;
    std::string m_strError;
};

// Another program's list: one file of its own and one Dolmi uses too.
const char* const kOthersList =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///home/me/letter.odt" added="2026-12-01T10:00:00.000000Z" modified="2026-12-01T10:00:00.000000Z" visited="2026-12-01T10:00:00.000000Z">
    <info><metadata owner="http://freedesktop.org">
      <mime:mime-type type="application/vnd.oasis.opendocument.text"/>
      <bookmark:applications>
        <bookmark:application name="LibreOffice" exec="&apos;soffice %u&apos;" modified="2026-12-01T10:00:00.000000Z" count="3"/>
      </bookmark:applications>
    </metadata></info>
  </bookmark>
  <bookmark href="@SHARED@" added="2026-12-01T10:00:00.000000Z" modified="2026-12-01T10:00:00.000000Z" visited="2026-12-01T10:00:00.000000Z">
    <info><metadata owner="http://freedesktop.org">
      <mime:mime-type type="application/octet-stream"/>
      <bookmark:applications>
        <bookmark:application name="org.gnome.TextEditor" exec="&apos;gnome-text-editor %u&apos;" modified="2026-12-01T10:00:00.000000Z" count="1"/>
      </bookmark:applications>
    </metadata></info>
  </bookmark>
</xbel>
)";

// The list above, with the file both programs used.
std::string OthersList(const std::string& strSharedUri)
{
    // The URI goes into an XML attribute as it stands, so it must hold nothing that XML would need
    // escaped. The 8 is the length of the placeholder.
    std::string strList = kOthersList;
    strList.replace(strList.find("@SHARED@"), 8, strSharedUri);
    return strList;
}

// GoogleTest builds a new fixture for each test, so the tests share no m_dir and may run in any
// order.
class XbelRecentFilesTest : public ::testing::Test
{
protected:
    // The list lies one folder below m_dir, so a test can have that folder missing, make it a
    // plain file or give its parent to another user.
    std::string Xbel() const { return m_dir / "data/recently-used.xbel"; }
    std::string Points(const std::string& strName = "points") const { return m_dir / strName; }
    // Adds the path; what was said on standard error.
    std::string Add(const std::string& strPath, const std::string& strXbel)
    {
        // Each call makes a new object, so only the file on disk carries anything from one Add()
        // to the next. That also means a message that is given once per object can appear again
        // with each call.
        CXbelRecentFiles recent(strXbel, kAppName, kExec);
        ::testing::internal::CaptureStderr();
        recent.Add(strPath);
        return ::testing::internal::GetCapturedStderr();
    }
    std::string Add(const std::string& strPath) { return Add(strPath, Xbel()); }
    void MakeDataFolder() const { std::filesystem::create_directories(m_dir / "data"); }

    CTempDir m_dir;
};

TEST_F(XbelRecentFilesTest, FirstAddMakesTheFolderAndAFileForTheUserAlone)
{
    // Without this check the 0700 test below could pass on a folder that Add() had not made.
    ASSERT_FALSE(std::filesystem::exists(m_dir / "data"));
    EXPECT_EQ(Add(Points()), "");

    const CBookmarks bookmarks(Xbel());
    ASSERT_TRUE(bookmarks.Loaded()) << bookmarks.Error();
    EXPECT_EQ(bookmarks.Size(), 1);
    const std::string strUri = UriOf(Points());
    EXPECT_EQ(bookmarks.MimeType(strUri), "application/octet-stream");
    const std::optional<AppRecord> record = bookmarks.App(strUri, kAppName);
    ASSERT_TRUE(record.has_value());
    // A launcher that runs the recorded command gives the program a path.
    EXPECT_EQ(record->strExec, "dolmi " + Points());
    EXPECT_EQ(record->nCount, 1u);

    struct stat status = {};
    ASSERT_EQ(::stat(Xbel().c_str(), &status), 0);
    // The mask drops the file type bits but keeps setuid, setgid and sticky, so the mode must be
    // exactly read and write for the owner.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat((m_dir / "data").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
}

TEST_F(XbelRecentFilesTest, OtherProgramsEntriesStayAndASecondAddCountsTwice)
{
    // The list starts with two foreign bookmarks and mode 0644. The adds run points, other,
    // points, so the second add of points must find its own record again after another file was
    // added in between.
    MakeDataFolder();
    const std::string strShared = UriOf(Points());
    WriteAll(Xbel(), OthersList(strShared));
    ::chmod(Xbel().c_str(), 0644);

    EXPECT_EQ(Add(Points()), "");
    EXPECT_EQ(Add(Points("other")), "");
    EXPECT_EQ(Add(Points()), "");

    const CBookmarks bookmarks(Xbel());
    ASSERT_TRUE(bookmarks.Loaded()) << bookmarks.Error();
    // The letter, the shared file and "other" make 3; adding points twice makes no second bookmark
    // for it.
    EXPECT_EQ(bookmarks.Size(), 3);
    const std::optional<AppRecord> office =
        bookmarks.App("file:///home/me/letter.odt", "LibreOffice");
    ASSERT_TRUE(office.has_value());
    // The office record keeps its count of 3: rewriting the list must not count as a use by the
    // other program.
    EXPECT_EQ(office->nCount, 3u);
    EXPECT_EQ(bookmarks.MimeType("file:///home/me/letter.odt"),
              "application/vnd.oasis.opendocument.text");
    // The shared file: the editor's record and Dolmi's, one entry.
    EXPECT_EQ(bookmarks.AppCount(strShared), 2u);
    ASSERT_TRUE(bookmarks.App(strShared, "org.gnome.TextEditor").has_value());
    const std::optional<AppRecord> dolmi = bookmarks.App(strShared, kAppName);
    ASSERT_TRUE(dolmi.has_value());
    // The first and third adds raise this count from nothing to 2, while "other", added once,
    // stays at 1.
    EXPECT_EQ(dolmi->nCount, 2u);
    const std::optional<AppRecord> other = bookmarks.App(UriOf(Points("other")), kAppName);
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->nCount, 1u);

    // The list tells which files the user worked on: no longer world-readable.
    struct stat status = {};
    ASSERT_EQ(::stat(Xbel().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(XbelRecentFilesTest, AFileThatCannotBeReadIsLeftAsItIs)
{
    const struct
    {
        const char* pszName;
        // A std::string can hold the binary case, which begins with a zero byte; its explicit
        // length of 9 keeps the bytes after that. Without the length the text would be empty, and
        // an empty file counts as a new list. The "cut short" case ends inside the first bookmark
        // tag, so it starts like a good list but never closes its root.
        std::string strText;
    } cases[] = {
        {"not xml", "this is not a bookmark file\n"},
        {"cut short", std::string(kOthersList).substr(0, 300)},
        {"binary", std::string("\0\xff\xfe<xbel\x01", 9)},
        {"another root", "<?xml version=\"1.0\"?><html><body/></html>\n"},
    };
    MakeDataFolder();
    for (const auto& c : cases)
    {
        WriteAll(Xbel(), c.strText);
        const std::string strSaid = Add(Points());
        // Comparing the bytes, not just a failed load, shows that Add() did not write a new list
        // over data it could not parse.
        EXPECT_EQ(ReadAll(Xbel()), c.strText) << c.pszName;
        // One line, naming the file.
        EXPECT_NE(strSaid.find(Xbel()), std::string::npos) << c.pszName << ": " << strSaid;
        EXPECT_EQ(std::count(strSaid.begin(), strSaid.end(), '\n'), 1)
            << c.pszName << ": " << strSaid;
    }
    // Said once a run, not at every open and save.
    CXbelRecentFiles recent(Xbel(), kAppName, kExec);
    ::testing::internal::CaptureStderr();
    recent.Add(Points());
    recent.Add(Points("other"));
    const std::string strSaid = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(strSaid.begin(), strSaid.end(), '\n'), 1) << strSaid;
    // The loop ended with the last case, so its text is still in the file and must survive these
    // two adds as well.
    EXPECT_EQ(ReadAll(Xbel()), cases[std::size(cases) - 1].strText);
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>({"data"}));
    EXPECT_EQ(std::filesystem::directory_iterator(m_dir / "data")->path().filename(),
              "recently-used.xbel");
}

TEST_F(XbelRecentFilesTest, WhatIsNoRegularFileIsNeitherWaitedOnNorReplaced)
{
    MakeDataFolder();
    // A named pipe without a writer would hold up a blocking open.
    ASSERT_EQ(::mkfifo(Xbel().c_str(), 0600), 0);
    EXPECT_NE(Add(Points()).find("no regular file"), std::string::npos);
    struct stat status = {};
    // lstat() looks at the path itself without opening it, so this check cannot wait on the pipe
    // either.
    ASSERT_EQ(::lstat(Xbel().c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));

    ::unlink(Xbel().c_str());
    // The pipe had to go first, since a folder cannot be made at a path already in use.
    std::filesystem::create_directory(Xbel());
    EXPECT_NE(Add(Points()), "");
    EXPECT_TRUE(std::filesystem::is_directory(Xbel()));
}

// Run as root with another user's HOME (su without "-"), Dolmi would
// otherwise leave that user a list that only root can read.
TEST_F(XbelRecentFilesTest, AnotherUsersListOrFolderIsLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    constexpr uid_t kOtherUser = 65534; // nobody
    MakeDataFolder();
    const std::string strList = OthersList("file:///home/me/x");
    WriteAll(Xbel(), strList);
    // The owner changes only after the list is written, so that Add() meets a good list whose one
    // obstacle is its owner.
    ASSERT_EQ(::chown(Xbel().c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_NE(Add(Points()).find("another user"), std::string::npos);
    EXPECT_EQ(ReadAll(Xbel()), strList);
    struct stat status = {};
    ASSERT_EQ(::stat(Xbel().c_str(), &status), 0);
    // A list replaced by a new file would belong to root, so the owner is checked as well as the
    // text.
    EXPECT_EQ(status.st_uid, kOtherUser);

    // Nor does root make a folder or a file in another user's home.
    std::filesystem::remove_all(m_dir / "data");
    // With "data" gone, the nearest existing folder is m_dir, and its owner must be what stops
    // Add() from making "data" inside it.
    ASSERT_EQ(::chown(m_dir.Path().c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_NE(Add(Points()).find("another user"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "data"));
    ASSERT_EQ(::chown(m_dir.Path().c_str(), 0, 0), 0);
}

// Zero bytes hold nothing that could be lost, so this file is filled without a word, unlike the
// unreadable ones that are left alone.
TEST_F(XbelRecentFilesTest, AnEmptyFileIsANewList)
{
    MakeDataFolder();
    WriteAll(Xbel(), "");
    EXPECT_EQ(Add(Points()), "");
    const CBookmarks bookmarks(Xbel());
    ASSERT_TRUE(bookmarks.Loaded()) << bookmarks.Error();
    EXPECT_TRUE(bookmarks.Has(UriOf(Points())));
}

TEST_F(XbelRecentFilesTest, ALinkKeepsLeadingToTheList)
{
    // As dotfile managers keep it: the list elsewhere, a link in its place;
    // also a link whose file does not exist yet.
    MakeDataFolder();
    std::filesystem::create_directory(m_dir / "dotfiles");
    // The first round uses a relative link to an existing empty file, the second an absolute link
    // to a missing one. The relative target counts from the link's own folder:
    // data/../dotfiles/xbel.
    for (const bool bExists : {true, false})
    {
        const std::string strTarget = m_dir / (bExists ? "dotfiles/xbel" : "dotfiles/new");
        if (bExists)
            WriteAll(strTarget, "");
        // Removes the link, not the file it leads to; in the first round there is nothing to
        // remove.
        std::filesystem::remove(Xbel());
        std::filesystem::create_symlink(bExists ? "../dotfiles/xbel" : strTarget, Xbel());
        EXPECT_EQ(Add(Points()), "") << bExists;
        // Renaming a finished file onto the link's path would put a plain file in its place, and
        // the target would miss the new entry. Hence the check of the link here and the read
        // through strTarget below.
        EXPECT_TRUE(std::filesystem::is_symlink(Xbel())) << bExists;
        const CBookmarks bookmarks(strTarget);
        ASSERT_TRUE(bookmarks.Loaded()) << bookmarks.Error();
        EXPECT_TRUE(bookmarks.Has(UriOf(Points()))) << bExists;
    }
}

// A chain of links whose end does not exist yet: the list is made at the
// end, and every link on the way stays a link.
TEST_F(XbelRecentFilesTest, AChainOfLinksToANewListKeepsEveryLink)
{
    MakeDataFolder();
    std::filesystem::create_directory(m_dir / "dotfiles");
    const std::string strHop = m_dir / "dotfiles/hop";
    const std::string strTarget = m_dir / "dotfiles/new";
    // The hop's target is relative to "dotfiles", not to "data" where the chain starts. Resolved
    // from the wrong folder, the list would land in data/new instead of dotfiles/new.
    std::filesystem::create_symlink("new", strHop);
    std::filesystem::create_symlink(strHop, Xbel());
    EXPECT_EQ(Add(Points()), "");
    EXPECT_TRUE(std::filesystem::is_symlink(Xbel()));
    EXPECT_TRUE(std::filesystem::is_symlink(strHop)) << "the link on the way was replaced";
    const CBookmarks bookmarks(strTarget);
    ASSERT_TRUE(bookmarks.Loaded()) << bookmarks.Error();
    EXPECT_TRUE(bookmarks.Has(UriOf(Points())));
}

TEST_F(XbelRecentFilesTest, NamesOfAnyBytesBecomeEscapedUris)
{
    // A space, a percent sign that is part of the name, a UTF-8 character and the byte 0xff, which
    // is not valid UTF-8. The literal %41 must be written as %2541, or reading the URI back would
    // turn it into "A".
    const std::string strName = Points("two words %41 \xed\x95\x9c \xff.pts");
    EXPECT_EQ(Add(strName), "");
    const CBookmarks bookmarks(Xbel());
    ASSERT_TRUE(bookmarks.Loaded()) << bookmarks.Error();
    const std::string strUri = UriOf(strName);
    EXPECT_EQ(strUri.find(' '), std::string::npos) << strUri;
    const std::optional<AppRecord> record = bookmarks.App(strUri, kAppName);
    ASSERT_TRUE(record.has_value()) << strUri;
    gchar* pszBack = g_filename_from_uri(strUri.c_str(), nullptr, nullptr);
    ASSERT_NE(pszBack, nullptr);
    // The way back must give the same bytes, so that a program opening the entry finds this very
    // file.
    EXPECT_EQ(std::string(pszBack), strName);
    g_free(pszBack);
}

TEST_F(XbelRecentFilesTest, AFolderThatCannotBeMadeChangesNothing)
{
    // A file where the data folder would be.
    WriteAll(m_dir / "data", "x");
    // The folder cannot be made because a plain file holds its name; Add() must report that and
    // leave the file's content as it was.
    EXPECT_NE(Add(Points()), "");
    EXPECT_EQ(ReadAll(m_dir / "data"), "x");
    // No list file at all: nothing is written.
    EXPECT_EQ(Add(Points(), ""), "");
    // The one name left is the plain file written above, so neither failed add left anything
    // beside it.
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>({"data"}));
}

TEST(XbelRecentFilesNameTest, TheDesktopsFileFollowsTheDataHome)
{
    // Only an absolute XDG_DATA_HOME counts; unset, empty and relative values fall back to HOME.
    // If HOME is not absolute either, the name is empty, which Add() takes as having no list to
    // write.
    const struct
    {
        const char* pszDataHome; // null: unset
        const char* pszHome;
        std::string strExpected;
    } cases[] = {
        {"/d/data", "/home/me", "/d/data/recently-used.xbel"},
        {nullptr, "/home/me", "/home/me/.local/share/recently-used.xbel"},
        {"", "/home/me", "/home/me/.local/share/recently-used.xbel"},
        {"relative/data", "/home/me", "/home/me/.local/share/recently-used.xbel"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    const char* pszOldData = std::getenv("XDG_DATA_HOME");
    const char* pszOldHome = std::getenv("HOME");
    // Copied because setenv() and unsetenv() may invalidate what getenv() returned. The optional
    // keeps an unset variable apart from one set to an empty string, so each can be put back as it
    // was.
    const std::optional<std::string> strOldData =
        pszOldData ? std::optional<std::string>(pszOldData) : std::nullopt;
    const std::optional<std::string> strOldHome =
        pszOldHome ? std::optional<std::string>(pszOldHome) : std::nullopt;
    auto setOrUnset = [](const char* pszName, const char* pszValue)
    {
        if (pszValue != nullptr)
            ::setenv(pszName, pszValue, 1);
        else
            ::unsetenv(pszName);
    };
    for (const auto& c : cases)
    {
        setOrUnset("XDG_DATA_HOME", c.pszDataHome);
        setOrUnset("HOME", c.pszHome);
        // The variables change between calls in one process, so the name has to be worked out anew
        // each time. EXPECT rather than ASSERT lets the loop go on after a mismatch and reach the
        // lines that restore the environment.
        EXPECT_EQ(CXbelRecentFiles::DefaultFileName(), c.strExpected)
            << (c.pszDataHome ? c.pszDataHome : "(unset)") << " "
            << (c.pszHome ? c.pszHome : "(unset)");
    }
    // The environment belongs to the whole process, so tests that run later would otherwise see
    // the last case's values.
    setOrUnset("XDG_DATA_HOME", strOldData ? strOldData->c_str() : nullptr);
    setOrUnset("HOME", strOldHome ? strOldHome->c_str() : nullptr);
}
} // namespace
