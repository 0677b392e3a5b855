/*
 * Loads and saves a small point document through the framework's document commands and checks what
 * the user is shown, what the document keeps and what is left on disk. The fixture joins an
 * application, a fake user interface that records boxes and dialog requests and plays back queued
 * answers, and a temporary folder. Two tables hold the load and save outcomes, with
 * operating-system failures scripted per row; the single tests cover sharing conflicts, the Save
 * As dialog, naming and error texts. Dialog answers have to be queued before the call that opens
 * the dialog.
 */
#include "framework/app/CRecentFileList.h"
#include "framework/app/CWinApp.h"
#include "framework/core/AfxMsg.h"
#include "framework/file/CFile.h"
#include "framework/file/CFileException.h"
#include "framework/resource/AfxResource.h"
#include "tests/framework/doc/CTestPointDoc.h"
#include "tests/support/CFakeUserInterface.h"
#include "tests/support/CHostedApp.h"
#include "tests/support/CScriptedOsCalls.h"
#include "tests/support/CTempDir.h"
#include "tests/support/ExceptionCause.h"

#include <gtest/gtest.h>

#include <climits>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>

// Defines what the header's DECLARE_DYNCREATE only declares. It belongs in one source file of the
// test program, since a second one would define the same symbols again.
IMPLEMENT_DYNCREATE(CTestPointDoc, CDocument)

namespace
{
using Bytes = std::vector<unsigned char>;
using Call = COsCalls::Call;

// Count 2, then the points (10, 20) and (300, 258): 0x2C, 1 is 44 + 256 = 300, and 2, 1 is 2 + 256
// = 258. Values above 255 make a wrong byte order show. g_oldBytes holds the single point (7, 8),
// so old and new content differ in length as well.
const Bytes g_twoPoints = {2, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 0x2C, 1, 0, 0, 2, 1, 0, 0};
const Bytes g_oldBytes = {1, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0};

// The names in the folder that look like a save's temporary copy.
std::vector<std::string> MirrorFiles(const CTempDir& dir)
{
    std::vector<std::string> names;
    for (const std::string& strName : dir.Names())
    {
        // The size test must come before compare: for a name of just "MFC", size() - 4 would wrap
        // around and compare would throw.
        if (strName.rfind("MFC", 0) == 0 && strName.size() > 4 &&
            strName.compare(strName.size() - 4, 4, ".TMP") == 0)
            names.push_back(strName);
    }
    return names;
}

// An application with its settings in the test folder and a fake user
// interface, around one document that belongs to no template.
class DocumentCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An optional keeps a variable that was unset apart from one that was set but empty, so
        // TearDown can restore either state. The new value has to be in place before the settings
        // calls below.
        if (const char* pszOld = std::getenv("XDG_CONFIG_HOME"))
            m_strOldConfig = pszOld;
        ::setenv("XDG_CONFIG_HOME", (m_settings.Path()).c_str(), 1);
        m_app.SetRegistryKey("Test");
        // Sets up the recent-file list that RecentFile reads through m_pRecentFileList.
        m_app.LoadStdProfileSettings(4);
        // The document is a member of the fixture, so the framework must not delete it.
        m_doc.m_bAutoDelete = false;
        m_doc.SetTitle("Untitled");
    }
    void TearDown() override
    {
        if (m_strOldConfig)
            ::setenv("XDG_CONFIG_HOME", m_strOldConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        // Checked here so that it covers every test of the fixture, including those whose load or
        // save fails halfway.
        EXPECT_EQ(m_ui.m_nWaitDepth, 0) << "the wait cursor is left on";
    }

    // Builds the expected text from the same string resource the framework uses, so the tests
    // don't repeat its wording. Only the first %1 is replaced, and a text without one comes back
    // unchanged.
    std::string Message(UINT nIDPrompt, const std::string& strName) const
    {
        std::string strText = AfxLoadString(nIDPrompt);
        if (const std::size_t nPos = strText.find("%1"); nPos != std::string::npos)
            strText.replace(nPos, 2, strName);
        return strText;
    }

    void ExpectOneBox(const std::string& strText)
    {
        // The ASSERT leaves only this helper, not the calling test; that is enough to keep
        // m_boxes[0] from being read when no box was shown.
        ASSERT_EQ(m_ui.m_boxes.size(), 1u);
        EXPECT_EQ(m_ui.m_boxes[0].strText, strText);
        // The caption is the name that m_app was constructed with.
        EXPECT_EQ(m_ui.m_boxes[0].strCaption, "Dolmi");
        EXPECT_EQ(m_ui.m_boxes[0].nType, MB_OK | MB_ICONEXCLAMATION);
    }

    std::string RecentFile(int nIndex) const { return (*m_app.m_pRecentFileList)[nIndex]; }

    // Members are destroyed in reverse order: the document goes first, and the settings folder
    // last, after the application that was set up with it.
    CTempDir m_settings;
    std::optional<std::string> m_strOldConfig;
    CHostedApp<CWinApp> m_app{"Dolmi"};
    CFakeUserInterface m_ui;
    CTempDir m_dir;
    CTestPointDoc m_doc;
};

// Loading: what the user sees and what the document keeps.
struct LoadCase
{
    const char* pszName;
    std::optional<Bytes> file; // nothing: the file does not exist
    // An empty function means that no fault is scripted.
    std::function<void(CScriptedOsCalls&)> fnFault;
    UINT nIDPrompt;  // 0: no message
    bool bFileCause; // the message is the file error's, naming the path
    bool bSucceeds;
    // Expected value of both the modified and the incomplete flag. It is false when the open
    // itself fails and for an empty file, but also after a complete load, which must end with both
    // flags clear.
    bool bLoadBegun; // the document's content was given up to the load
    // Each row starts with three points, and no file here loads as three: 2 means that the file's
    // count was taken over, 3 that the old one still stands.
    int nCountAfter;
};

// The rows stop the load at different depths. ThreeBytes cannot even supply the count, and
// CountOutOfRange throws on 101 before m_nCount is assigned, so both keep 3. CutRecord has 4 + 8 +
// 3 bytes: the count 2 is already stored when the second record comes up short, so 2 remains.
// ZeroLength succeeds without touching the content.
const LoadCase g_loadCases[] = {
    {"Missing", std::nullopt, nullptr, AFX_IDP_FILE_NONE + CFileException::fileNotFound, true,
     false, false, 3},
    {"NoPermission", g_twoPoints, [](CScriptedOsCalls& os) { os.FailOn(Call::Open, 1, EACCES); },
     AFX_IDP_FILE_NONE + CFileException::accessDenied, true, false, false, 3},
    {"IoErrorOnRead", g_twoPoints, [](CScriptedOsCalls& os) { os.FailOn(Call::Read, 1, EIO); },
     AFX_IDP_FILE_NONE + CFileException::hardIO, true, false, true, 3},
    {"ThreeBytes", Bytes{1, 0, 0}, nullptr, AFX_IDP_FAILED_INVALID_FORMAT, false, false, true, 3},
    {"CutRecord", Bytes{2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0}, nullptr,
     AFX_IDP_FAILED_INVALID_FORMAT, false, false, true, 2},
    {"CountOutOfRange", Bytes{101, 0, 0, 0}, nullptr, AFX_IDP_FAILED_INVALID_FORMAT, false, false,
     true, 3},
    {"ZeroLength", Bytes{}, nullptr, 0, false, true, false, 3},
    {"TwoPoints", g_twoPoints, nullptr, 0, false, true, false, 2},
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside LoadCase;
// without it a failing row would be printed as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.pszName;
}

class LoadTest : public DocumentCommandTest, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P(LoadTest, ReportsAndKeeps)
{
    const LoadCase& c = GetParam();
    const std::string strPath = m_dir / "points";
    if (c.file)
        CTempDir::WriteBytes(strPath, *c.file);
    m_doc.Add(1, 1);
    m_doc.Add(2, 2);
    m_doc.Add(3, 3);

    // Created only after the file is written, so the call numbers in a row's fault count from the
    // document's own calls.
    CScriptedOsCalls os;
    if (c.fnFault)
        c.fnFault(os);
    const bool bResult = m_doc.OnOpenDocument(strPath);

    EXPECT_EQ(bResult, c.bSucceeds);
    if (c.nIDPrompt == 0)
    {
        EXPECT_TRUE(m_ui.m_boxes.empty());
    }
    else
    {
        // A file error names the path in its text, while the invalid-format text is compared as it
        // is loaded, with nothing filled in.
        ExpectOneBox(c.bFileCause ? Message(c.nIDPrompt, strPath) : AfxLoadString(c.nIDPrompt));
    }
    EXPECT_EQ(m_doc.m_nCount, c.nCountAfter);
    // A load that began leaves the flag set for the template to reset the document.
    EXPECT_EQ(m_doc.IsModified(), c.bLoadBegun);
    EXPECT_EQ(m_doc.m_bLoadIncomplete, c.bLoadBegun);
    // The open step names nothing; naming is the caller's.
    EXPECT_EQ(m_doc.GetPathName(), "");
    EXPECT_EQ(m_doc.GetTitle(), "Untitled");
    if (c.file)
    {
        // Loading must leave the file's bytes alone, whether it succeeds or not.
        EXPECT_EQ(CTempDir::ReadBytes(strPath), *c.file);
    }
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, LoadTest, ::testing::ValuesIn(g_loadCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.pszName); });

TEST_F(DocumentCommandTest, LoadOfAFileThatAnotherOpenHoldsIsASharingViolation)
{
    const std::string strPath = m_dir / "points";
    CTempDir::WriteBytes(strPath, g_twoPoints);
    // The conflict comes from a real second open rather than a scripted fault, so holder has to
    // live until the load has been tried.
    CFile holder(strPath, CFile::modeReadWrite | CFile::shareExclusive);

    EXPECT_FALSE(m_doc.OnOpenDocument(strPath));
    ExpectOneBox(Message(AFX_IDP_FILE_NONE + CFileException::sharingViolation, strPath));
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(DocumentCommandTest, HalfLoadedDocumentIsDroppedWithoutAQuestion)
{
    const std::string strPath = m_dir / "short";
    // The count promises two points, but only the x of the first follows: the record read gets 4
    // of its 8 bytes and throws with the load already begun.
    CTempDir::WriteBytes(strPath, {2, 0, 0, 0, 1, 0, 0, 0});
    ASSERT_FALSE(m_doc.OnOpenDocument(strPath));
    m_ui.m_boxes.clear();
    // Should a question be asked after all, yes would lead on to saving, so the mistake would show
    // up in the recorded boxes or the dialog requests.
    m_ui.m_nYesNoAnswer = IDYES;

    EXPECT_TRUE(m_app.SaveAllModified()); // no template holds it; the document itself:
    EXPECT_TRUE(m_doc.SaveModified());
    EXPECT_TRUE(m_ui.m_boxes.empty());
    EXPECT_TRUE(m_ui.m_requests.empty());
}

TEST_F(DocumentCommandTest, ModifiedDocumentAsksToSave)
{
    m_doc.SetModifiedFlag(true);
    m_ui.m_nYesNoAnswer = IDCANCEL;
    EXPECT_FALSE(m_doc.SaveModified());
    ASSERT_EQ(m_ui.m_boxes.size(), 1u);
    EXPECT_EQ(m_ui.m_boxes[0].strText, "Save changes to Untitled?");
    EXPECT_EQ(m_ui.m_boxes[0].nType, MB_YESNOCANCEL | MB_ICONQUESTION);

    // No gives up the changes and lets the caller go on, whereas Cancel above stops it; that is
    // why the two answers give opposite results.
    m_ui.m_nYesNoAnswer = IDNO;
    EXPECT_TRUE(m_doc.SaveModified());
}

// Saving: what the user sees, what the file holds afterwards, the document's
// name, and that no temporary copy is left.
struct SaveCase
{
    const char* pszName;
    std::optional<Bytes> before; // the target before the save; nothing: missing
    bool bFromDialog;            // the name is chosen in the Save As dialog
    // Takes the path as well, because one fault changes the target file itself and not an
    // operating-system call.
    std::function<void(CScriptedOsCalls&, const std::string&)> fnFault;
    UINT nIDPrompt; // 0: success, no message
    // The target afterwards: nothing means missing.
    std::optional<Bytes> after;
};

void MakeReadOnly(CScriptedOsCalls&, const std::string& strPath)
{
    ::chmod(strPath.c_str(), 0444);
}

// An existing target is written through a temporary copy that is then renamed over it, so a
// failure in writing, syncing or renaming the copy leaves g_oldBytes in place. A missing target is
// written directly, so a failed first write leaves an empty file, or none if the name came from
// the dialog. A short write sets no error code of its own and is expected to be reported as a full
// disk.
const SaveCase g_saveCases[] = {
    {"NewFile", std::nullopt, false, nullptr, 0, g_twoPoints},
    {"NewFileFromDialog", std::nullopt, true, nullptr, 0, g_twoPoints},
    {"ReplacesExisting", g_oldBytes, false, nullptr, 0, g_twoPoints},
    {"ReadOnlyTarget", g_oldBytes, false, MakeReadOnly,
     AFX_IDP_FILE_NONE + CFileException::accessDenied, g_oldBytes},
    // A file that existed and that the attempt did not write stays.
    {"ReadOnlyTargetFromDialog", g_oldBytes, true, MakeReadOnly,
     AFX_IDP_FILE_NONE + CFileException::accessDenied, g_oldBytes},
    {"DiskFullWritingTheCopy", g_oldBytes, true,
     [](CScriptedOsCalls& os, const std::string&) { os.FailOn(Call::Write, 1, ENOSPC); },
     AFX_IDP_FILE_NONE + CFileException::diskFull, g_oldBytes},
    {"ShortWriteOfTheCopy", g_oldBytes, false,
     [](CScriptedOsCalls& os, const std::string&) { os.ShortWriteOn(1); },
     AFX_IDP_FILE_NONE + CFileException::diskFull, g_oldBytes},
    // Written directly, the new file is incomplete: deleted when its name came
    // from the dialog, left as it is otherwise.
    {"DiskFullDirectFromDialog", std::nullopt, true,
     [](CScriptedOsCalls& os, const std::string&) { os.FailOn(Call::Write, 1, ENOSPC); },
     AFX_IDP_FILE_NONE + CFileException::diskFull, std::nullopt},
    {"DiskFullDirect", std::nullopt, false,
     [](CScriptedOsCalls& os, const std::string&) { os.FailOn(Call::Write, 1, ENOSPC); },
     AFX_IDP_FILE_NONE + CFileException::diskFull, Bytes{}},
    {"FailedRename", g_oldBytes, true,
     [](CScriptedOsCalls& os, const std::string&) { os.FailOn(Call::Rename, 1, EACCES); },
     AFX_IDP_FILE_NONE + CFileException::accessDenied, g_oldBytes},
    {"FailedFsync", g_oldBytes, true,
     [](CScriptedOsCalls& os, const std::string&) { os.FailOn(Call::Fsync, 1, EIO); },
     AFX_IDP_FILE_NONE + CFileException::hardIO, g_oldBytes},
};

// Prints a failing row by its name, as for LoadCase.
void PrintTo(const SaveCase& c, std::ostream* os)
{
    *os << c.pszName;
}

class SaveTest : public DocumentCommandTest, public ::testing::WithParamInterface<SaveCase>
{
};

TEST_P(SaveTest, ReportsAndLeaves)
{
    const SaveCase& c = GetParam();
    const std::string strPath = m_dir / "points";
    if (c.before)
        CTempDir::WriteBytes(strPath, *c.before);
    // The same two points that g_twoPoints encodes, so a complete save must produce exactly those
    // bytes.
    m_doc.Add(10, 20);
    m_doc.Add(300, 258);
    if (c.bFromDialog)
        m_ui.m_answers.push_back(strPath);

    // Declared outside the block so that the scripted calls end with it; the checks below then
    // look at the disk without any fault in force.
    bool bResult = false;
    {
        CScriptedOsCalls os;
        if (c.fnFault)
            c.fnFault(os, strPath);
        // Without a path DoSave asks the dialog, which gives the answer queued above; with one it
        // goes straight to saving.
        bResult = m_doc.DoSave(c.bFromDialog ? std::nullopt : std::optional<std::string>(strPath));
    }

    EXPECT_EQ(bResult, c.nIDPrompt == 0);
    if (c.nIDPrompt == 0)
    {
        EXPECT_TRUE(m_ui.m_boxes.empty());
        EXPECT_EQ(m_doc.GetPathName(), strPath);
        EXPECT_EQ(m_doc.GetTitle(), "points");
        EXPECT_EQ(RecentFile(0), strPath);
    }
    else
    {
        // A failed save must leave no trace in the document's name, its title or the recent-file
        // list, even when the user has just chosen the path in the dialog.
        ExpectOneBox(Message(c.nIDPrompt, strPath));
        EXPECT_EQ(m_doc.GetPathName(), "");
        EXPECT_EQ(m_doc.GetTitle(), "Untitled");
        EXPECT_EQ(RecentFile(0), "");
    }
    // Saving only reads the document, so both points remain whatever the outcome.
    EXPECT_EQ(m_doc.m_nCount, 2);
    if (c.after)
    {
        // Stops here if the file is missing, so that the bytes are not read from a path that does
        // not exist.
        ASSERT_TRUE(std::filesystem::exists(strPath));
        EXPECT_EQ(CTempDir::ReadBytes(strPath), *c.after);
    }
    else
    {
        EXPECT_FALSE(std::filesystem::exists(strPath));
    }
    // Holds for every row: the copy must be gone after a success as well as after a failure at any
    // stage.
    EXPECT_TRUE(MirrorFiles(m_dir).empty());
}

INSTANTIATE_TEST_SUITE_P(Table, SaveTest, ::testing::ValuesIn(g_saveCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.pszName); });

TEST_F(DocumentCommandTest, SaveToAFileThatAnotherOpenHoldsLeavesItsBytes)
{
    const std::string strPath = m_dir / "points";
    CTempDir::WriteBytes(strPath, g_oldBytes);
    // This open only reads but denies writing to others, and that is enough to make the save fail.
    // It must stay open until the save has returned.
    CFile holder(strPath, CFile::modeRead | CFile::shareDenyWrite);
    m_ui.m_answers.push_back(strPath);

    EXPECT_FALSE(m_doc.DoSave(std::nullopt));
    ExpectOneBox(Message(AFX_IDP_FILE_NONE + CFileException::sharingViolation, strPath));
    EXPECT_EQ(CTempDir::ReadBytes(strPath), g_oldBytes);
    EXPECT_TRUE(MirrorFiles(m_dir).empty());
}

TEST_F(DocumentCommandTest, SaveIntoAMissingFolderCreatesNothing)
{
    const std::string strPath = m_dir / "missing/points";
    m_ui.m_answers.push_back(strPath);
    EXPECT_FALSE(m_doc.DoSave(std::nullopt));
    // A missing folder gives the bad-path message, not the one for a missing file. The check below
    // shows that neither the folder nor a temporary copy was made on the way.
    ExpectOneBox(Message(AFX_IDP_FILE_NONE + CFileException::badPath, strPath));
    EXPECT_TRUE(m_dir.Names().empty());
}

TEST_F(DocumentCommandTest, SaveAsCancelChangesNothing)
{
    // An empty answer stands for the user cancelling the dialog. DoSave returns false as it does
    // for a failure, but no message may appear.
    m_ui.m_answers.push_back(std::nullopt);
    EXPECT_FALSE(m_doc.DoSave(std::nullopt));
    EXPECT_TRUE(m_ui.m_boxes.empty());
    EXPECT_TRUE(m_dir.Names().empty());
    EXPECT_EQ(m_doc.GetTitle(), "Untitled");
}

// The Save As dialog's request: title, filter and the proposed name.
TEST_F(DocumentCommandTest, SaveAsProposesTheTitleCutBeforeADubiousCharacter)
{
    // The title is cut at the first colon, slash or backslash: p\q:r stops at the backslash and
    // gives p, not p\q. Spaces, the ampersand and non-ASCII letters stay.
    const std::pair<const char*, const char*> cases[] = {{"Untitled", "Untitled"},
                                                         {"a:b", "a"},
                                                         {"x/y", "x"},
                                                         {"p\\q:r", "p"},
                                                         {"점 & 선", "점 & 선"}};
    for (const auto& [pszTitle, pszProposed] : cases)
    {
        // Requests pile up in the fake, so they are cleared for each title to make index 0 the
        // current one.
        m_ui.m_requests.clear();
        m_doc.SetTitle(pszTitle);
        // Cancelling keeps each round from saving a file and renaming the document.
        m_ui.m_answers.push_back(std::nullopt);
        m_doc.DoSave(std::nullopt);
        ASSERT_EQ(m_ui.m_requests.size(), 1u) << pszTitle;
        const CFileDialogRequest& request = m_ui.m_requests[0];
        EXPECT_EQ(request.eKind, CFileDialogRequest::Kind::SaveAs);
        EXPECT_EQ(request.strTitle, "Save As");
        EXPECT_EQ(request.strFilterName, "All Files (*.*)");
        EXPECT_EQ(request.strFileName, pszProposed) << pszTitle;
    }
}

TEST_F(DocumentCommandTest, SaveGoesThroughTheDialogWhenTheFileIsGoneOrReadOnly)
{
    const std::string strPath = m_dir / "points";
    CTempDir::WriteBytes(strPath, g_oldBytes);
    // Only the name is set and nothing is loaded, so the document has no points and a save
    // replaces the old 12 bytes with a bare count of zero, four bytes.
    m_doc.SetPathName(strPath);
    m_ui.m_requests.clear();

    // Writable: saved in place without a dialog.
    EXPECT_TRUE(m_doc.DoFileSave());
    EXPECT_TRUE(m_ui.m_requests.empty());
    EXPECT_EQ(CTempDir::ReadBytes(strPath), Bytes({0, 0, 0, 0}));

    // No write bit: the dialog proposes the old full path.
    ::chmod(strPath.c_str(), 0444);
    // Cancelled, so DoFileSave returns false; what matters is the name the dialog was offered.
    m_ui.m_answers.push_back(std::nullopt);
    EXPECT_FALSE(m_doc.DoFileSave());
    ASSERT_EQ(m_ui.m_requests.size(), 1u);
    EXPECT_EQ(m_ui.m_requests[0].strFileName, strPath);

    // Gone: the same.
    ::chmod(strPath.c_str(), 0644);
    std::filesystem::remove(strPath);
    m_ui.m_answers.push_back(std::nullopt);
    EXPECT_FALSE(m_doc.DoFileSave());
    // The list was not cleared in between, so the second request is at index 1.
    ASSERT_EQ(m_ui.m_requests.size(), 2u);
    EXPECT_EQ(m_ui.m_requests[1].strFileName, strPath);
    EXPECT_TRUE(m_ui.m_boxes.empty());
}

TEST_F(DocumentCommandTest, SetPathNameMakesTheNameFullAndRecent)
{
    const struct
    {
        const char* pszName;
        const char* pszTitle;
    } cases[] = {
        {"points", "points"}, {"pts.dat", "pts.dat"}, {"A & B", "A & B"}, {"점들.pts", "점들.pts"}};
    for (const auto& c : cases)
    {
        const std::string strPath = m_dir / c.pszName;
        // The folder sub is never created here, so the path has to be shortened as text and not by
        // looking it up on disk.
        m_doc.SetPathName(m_dir.Path() + "/./sub/../" + c.pszName);
        EXPECT_EQ(m_doc.GetPathName(), strPath);
        EXPECT_EQ(m_doc.GetTitle(), c.pszTitle);
        EXPECT_EQ(RecentFile(0), strPath);
    }

    // A long name is kept whole; one the system would refuse is refused.
    const std::string strKept = m_dir / std::string(255, 'k');
    m_doc.SetPathName(strKept);
    EXPECT_EQ(m_doc.GetPathName(), strKept);
    // PATH_MAX counts the terminating null, so these 1 + (PATH_MAX - 1) characters are one too
    // many.
    const std::string strLong = "/" + std::string(PATH_MAX - 1, 'a');
    EXPECT_EQ(CauseOf<CFileException>([&] { m_doc.SetPathName(strLong); }),
              CFileException::badPath);
}

TEST_F(DocumentCommandTest, ReportNamesTheCause)
{
    const std::string strPath = m_dir / "points";
    const struct
    {
        // Each row throws for real and is caught as the base class, so the report has to find the
        // actual type of the exception by itself. The four format causes share one text. The
        // generic and read-only causes and a plain CException fall back on the prompt passed in. A
        // file error uses its own path if it carries one, as "/other" does, and otherwise the path
        // given to the report.
        std::function<void()> fnRaise;
        std::string strExpected;
    } cases[] = {
        {[] { AfxThrowArchiveException(CArchiveException::endOfFile); }, "Unexpected file format."},
        {[] { AfxThrowArchiveException(CArchiveException::badIndex); }, "Unexpected file format."},
        {[] { AfxThrowArchiveException(CArchiveException::badClass); }, "Unexpected file format."},
        {[] { AfxThrowArchiveException(CArchiveException::badSchema); }, "Unexpected file format."},
        {[] { AfxThrowArchiveException(CArchiveException::genericException); },
         "Failed to open document."},
        {[] { AfxThrowArchiveException(CArchiveException::readOnly); }, "Failed to open document."},
        {[] { AfxThrowFileException(CFileException::diskFull); },
         "Disk full while accessing " + strPath + "."},
        {[] { AfxThrowFileException(CFileException::fileNotFound, 2, "/other"); },
         "/other was not found."},
        {[] { throw CException(); }, "Failed to open document."},
    };
    for (const auto& c : cases)
    {
        m_ui.m_boxes.clear();
        try
        {
            c.fnRaise();
        }
        catch (const CException& e)
        {
            m_doc.ReportSaveLoadException(strPath, &e, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        }
        ExpectOneBox(c.strExpected);
    }
    m_ui.m_boxes.clear();
    // Without an exception there is no cause to name, so the prompt passed in is shown as it is.
    m_doc.ReportSaveLoadException(strPath, nullptr, true, AFX_IDP_FAILED_TO_SAVE_DOC);
    ExpectOneBox("Failed to save document.");
}
} // namespace
