// Unsaved points: a click marks the document modified, every way of leaving
// it asks "Save changes to %1?", and an end that cannot ask keeps the points
// in a recovery file.

#include "framework/app/CRecentFileList.h"
#include "framework/core/AfxMsg.h"
#include "framework/core/AfxRes.h"
#include "framework/doc/AfxRecovery.h"
#include "framework/file/AfxTempFile.h"
#include "framework/ui/session/CSessionQuery.h"
#include "tests/src/ProgramFixture.h"
#include "tests/src/commands/CModalDriver.h"
#include "tests/support/CScriptedOsCalls.h"
#include "tests/support/CTempDir.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

const std::vector<QPoint> g_clicks = {{30, 40}, {100, 60}, {61, 23}};
const std::vector<QPoint> g_otherPoints = {{7, 8}, {90, 91}};

// A session manager that allows a question or not, and records a cancel.
class CFakeSessionQuery : public CSessionQuery
{
public:
    explicit CFakeSessionQuery(bool bAllows) : m_bAllows(bAllows) {}
    bool AllowsInteraction() override
    {
        ++m_nAsked;
        return m_bAllows;
    }
    void Cancel() override { m_bCancelled = true; }

    bool m_bAllows;
    int m_nAsked = 0;
    bool m_bCancelled = false;
};

// The ways of leaving the document.
enum class Route
{
    New,
    Open,
    RecentFile,
    Exit,
    CloseBox,
    SessionEnd,
};

class SaveQuestion : public ProgramTest
{
protected:
    void Leave(Route eRoute, CFakeSessionQuery& query)
    {
        switch (eRoute)
        {
        case Route::New:
            Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
            break;
        case Route::Open:
            Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
            break;
        case Route::RecentFile:
            m_pApp->OnOpenRecentFile(ID_FILE_MRU_FILE1);
            break;
        case Route::Exit:
            Frame()->SendMessage(WM_COMMAND, ID_APP_EXIT);
            break;
        case Route::CloseBox:
            MainWindow()->close();
            break;
        case Route::SessionEnd:
            CSessionQuery::Answer(query);
            break;
        }
    }

    void SetUp() override
    {
        ::setenv("XDG_STATE_HOME", m_state.Path().c_str(), 1);
        ProgramTest::SetUp();
        CTempDir::WriteBytes(m_files / "other", PointFile(g_otherPoints));
        if (!std::filesystem::exists(m_files / "pipe"))
        {
            ASSERT_EQ(::mkfifo((m_files / "pipe").c_str(), 0600), 0);
        }
    }

    void TearDown() override
    {
        ProgramTest::TearDown();
        ::unsetenv("XDG_STATE_HOME");
        // Destroying the main window outside the application's loop asked
        // Qt to quit, which would end the next test's boxes at once; a loop
        // run to its end clears that request.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    void ClickPoints()
    {
        for (QPoint pt : g_clicks)
            Click(pt);
        Settle();
    }

    bool Running() const { return m_pApp->m_pMainWnd != nullptr; }

    std::vector<std::string> RecoveryFiles() const
    {
        std::vector<std::string> names;
        const std::string strFolder = m_state / "dolmi";
        if (!std::filesystem::is_directory(strFolder))
            return names;
        for (const auto& entry : std::filesystem::directory_iterator(strFolder))
            names.push_back(entry.path().string());
        return names;
    }

    // Reads the question and presses one of its buttons.
    CModalDriver::Step Answer(QMessageBox::StandardButton eButton)
    {
        return [this, eButton](QWidget* pWidget)
        {
            auto* pBox = qobject_cast<QMessageBox*>(pWidget);
            ASSERT_NE(pBox, nullptr) << "no message box";
            m_questions.push_back(pBox->text().toStdString());
            QAbstractButton* pButton = pBox->button(eButton);
            ASSERT_NE(pButton, nullptr);
            pButton->click();
        };
    }
    // Puts a name into the file dialog and accepts it, or cancels it.
    CModalDriver::Step Dialog(std::optional<std::string> strName)
    {
        return [this, strName](QWidget* pWidget)
        {
            auto* pDialog = qobject_cast<QFileDialog*>(pWidget);
            ASSERT_NE(pDialog, nullptr) << "no file dialog";
            m_dialogs.push_back(pDialog->windowTitle().toStdString());
            if (!strName)
            {
                pDialog->reject();
                return;
            }
            auto* pEdit = pDialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(pEdit, nullptr);
            pEdit->setText(QString::fromStdString(*strName));
            QMetaObject::invokeMethod(
                pDialog, [pDialog] { static_cast<QDialog*>(pDialog)->accept(); },
                Qt::QueuedConnection);
        };
    }
    // The file dialog's own question before it replaces a file: Yes.
    CModalDriver::Step Replace()
    {
        return [](QWidget* pWidget)
        {
            auto* pBox = qobject_cast<QMessageBox*>(pWidget);
            ASSERT_NE(pBox, nullptr) << "no replace question";
            pBox->button(QMessageBox::Yes)->click();
        };
    }
    // Reads a failure message and closes it.
    CModalDriver::Step Failure()
    {
        return [this](QWidget* pWidget)
        {
            auto* pBox = qobject_cast<QMessageBox*>(pWidget);
            ASSERT_NE(pBox, nullptr) << "no failure box";
            m_failures.push_back(pBox->text().toStdString());
            pBox->button(QMessageBox::Ok)->click();
        };
    }

    CTempDir m_files;
    CTempDir m_state;
    std::vector<std::string> m_questions;
    std::vector<std::string> m_dialogs;
    std::vector<std::string> m_failures;
};

// What the user does at the question.
enum class Reply
{
    Yes,             // saves: in place when titled, through Save As when untitled
    YesSaveAsCancel, // untitled: Yes, then Cancel in the Save As dialog
    YesSaveFails,    // untitled: Yes, then the name of a pipe, which no save writes
    No,
    Cancel,
};

} // namespace

// A click that adds a point marks the document modified; the one that finds
// 100 points stored does not (DolmiViewTest checks that one).
TEST_F(SaveQuestion, ClickMarksTheDocumentModifiedAndSaveClearsIt)
{
    EXPECT_FALSE(Doc()->IsModified());
    Click({20, 20});
    EXPECT_TRUE(Doc()->IsModified());
    ASSERT_TRUE(Doc()->DoSave(m_files / "saved"));
    EXPECT_FALSE(Doc()->IsModified());
    Click({30, 30});
    EXPECT_TRUE(Doc()->IsModified());
    // New with No, then an Open that succeeds: each leaves it unmodified.
    CModalDriver driver;
    driver.Then(Answer(QMessageBox::No));
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    ASSERT_TRUE(driver.Done());
    EXPECT_FALSE(Doc()->IsModified());
    Click({40, 40});
    driver.Then(Answer(QMessageBox::No));
    ASSERT_NE(m_pApp->OpenDocumentFile(m_files / "other"), nullptr);
    ASSERT_TRUE(driver.Done());
    EXPECT_FALSE(Doc()->IsModified());
}

// Every route away from a document with unsaved clicks asks the question,
// and each answer does what it says: Yes saves and goes on, a Yes whose save
// does not happen keeps everything, No drops the points, Cancel keeps them.
TEST_F(SaveQuestion, EveryRouteAsksAndEachAnswerHolds)
{
    const Route routes[] = {Route::New,  Route::Open,     Route::RecentFile,
                            Route::Exit, Route::CloseBox, Route::SessionEnd};
    const Reply replies[] = {Reply::Yes, Reply::YesSaveAsCancel, Reply::YesSaveFails, Reply::No,
                             Reply::Cancel};

    int nCase = 0;
    for (const Route eRoute : routes)
    {
        for (const bool bTitled : {false, true})
        {
            for (const Reply reply : replies)
            {
                if (bTitled && (reply == Reply::YesSaveAsCancel || reply == Reply::YesSaveFails))
                    continue; // a titled document saves without a dialog
                SCOPED_TRACE("route " + std::to_string(static_cast<int>(eRoute)) +
                             (bTitled ? ", titled" : ", untitled") + ", reply " +
                             std::to_string(static_cast<int>(reply)));
                // A fresh program for each case.
                TearDown();
                m_questions.clear();
                m_dialogs.clear();
                m_failures.clear();
                SetUp();
                const std::string strOwn = m_files / ("own" + std::to_string(++nCase));
                if (bTitled)
                {
                    CTempDir::WriteBytes(strOwn, PointFile({}));
                    ASSERT_NE(m_pApp->OpenDocumentFile(strOwn), nullptr);
                }
                m_pApp->AddToRecentFileList(m_files / "other");
                ClickPoints();
                ASSERT_TRUE(Doc()->IsModified());

                CFakeSessionQuery query(true);
                CModalDriver driver;
                if (eRoute == Route::Open)
                    driver.Then(Dialog(m_files / "other"));
                const std::string strSavedAs = m_files / ("chosen" + std::to_string(nCase));
                switch (reply)
                {
                case Reply::Yes:
                    driver.Then(Answer(QMessageBox::Yes));
                    if (!bTitled)
                        driver.Then(Dialog(strSavedAs));
                    break;
                case Reply::YesSaveAsCancel:
                    driver.Then(Answer(QMessageBox::Yes));
                    driver.Then(Dialog(std::nullopt));
                    break;
                case Reply::YesSaveFails:
                    driver.Then(Answer(QMessageBox::Yes));
                    driver.Then(Dialog(m_files / "pipe"));
                    driver.Then(Replace());
                    driver.Then(Failure());
                    break;
                case Reply::No:
                    driver.Then(Answer(QMessageBox::No));
                    break;
                case Reply::Cancel:
                    driver.Then(Answer(QMessageBox::Cancel));
                    break;
                }
                Leave(eRoute, query);
                Settle();
                EXPECT_TRUE(driver.Done()) << driver.Handled() << " windows answered";
                ASSERT_EQ(m_questions.size(), 1u);
                EXPECT_EQ(m_questions[0],
                          std::string("Save changes to ") +
                              (bTitled ? "own" + std::to_string(nCase) : std::string("Untitled")) +
                              "?");

                const bool bSaved = reply == Reply::Yes;
                const bool bGoesOn = bSaved || reply == Reply::No;
                if (bSaved)
                {
                    EXPECT_EQ(CTempDir::ReadBytes(bTitled ? strOwn : strSavedAs),
                              PointFile(g_clicks));
                }
                else if (bTitled)
                {
                    EXPECT_EQ(CTempDir::ReadBytes(strOwn), PointFile({}));
                }
                EXPECT_EQ(m_failures.size(), reply == Reply::YesSaveFails ? 1u : 0u);

                const bool bEnds = eRoute == Route::Exit || eRoute == Route::CloseBox;
                if (bGoesOn)
                {
                    EXPECT_FALSE(query.m_bCancelled);
                    if (bEnds)
                        EXPECT_FALSE(Running());
                    else if (eRoute == Route::New)
                        EXPECT_EQ(Doc()->m_nCount, 0);
                    else if (eRoute == Route::SessionEnd)
                    {
                        ASSERT_TRUE(Running()); // the session manager ends it later
                        EXPECT_FALSE(m_pApp->HasUnsettledChanges());
                    }
                    else
                    {
                        EXPECT_EQ(Doc()->GetTitle(), "other");
                        EXPECT_EQ(Doc()->m_nCount, static_cast<int>(g_otherPoints.size()));
                    }
                    continue;
                }
                // Kept: the program, the points, the title and the recent file.
                ASSERT_TRUE(Running());
                EXPECT_EQ(query.m_bCancelled, eRoute == Route::SessionEnd);
                EXPECT_EQ(Doc()->m_nCount, static_cast<int>(g_clicks.size()));
                EXPECT_TRUE(Doc()->IsModified());
                EXPECT_EQ(Doc()->GetTitle(),
                          bTitled ? "own" + std::to_string(nCase) : std::string("Untitled"));
                EXPECT_EQ((*m_pApp->m_pRecentFileList)[0], m_files / "other");
            }
        }
    }
}

// Without unsaved points the question is never shown and the session
// manager is not even asked for permission to show one.
TEST_F(SaveQuestion, UnmodifiedDocumentLeavesWithoutAQuestion)
{
    CModalDriver driver;
    CFakeSessionQuery query(true);
    CSessionQuery::Answer(query);
    EXPECT_EQ(query.m_nAsked, 0);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Frame()->SendMessage(WM_COMMAND, ID_APP_EXIT);
    Settle();
    EXPECT_EQ(driver.Handled(), 0);
    EXPECT_FALSE(Running());
    EXPECT_TRUE(RecoveryFiles().empty());
}

// A session end that allows no question keeps the points in a recovery file
// without a word on screen; the file opens again with its points, and the
// document stays as it was.
TEST_F(SaveQuestion, SessionEndWithoutInteractionKeepsThePoints)
{
    ClickPoints();
    CModalDriver driver;
    CFakeSessionQuery query(false);
    testing::internal::CaptureStderr();
    CSessionQuery::Answer(query);
    const std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(driver.Handled(), 0);
    EXPECT_FALSE(query.m_bCancelled);
    const std::vector<std::string> files = RecoveryFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(CTempDir::ReadBytes(files[0]), PointFile(g_clicks));
    EXPECT_EQ(strErr, "dolmi: unsaved changes of \"Untitled\" kept in " + files[0] + "\n");
    EXPECT_EQ(Doc()->GetTitle(), "Untitled");
    EXPECT_TRUE(Doc()->IsModified());

    // Asked again with nothing changed, it writes nothing more; a click
    // since is kept anew.
    CSessionQuery::Answer(query);
    EXPECT_EQ(RecoveryFiles().size(), 1u);
    Click({5, 5});
    testing::internal::CaptureStderr();
    m_pApp->KeepUnsavedDocuments();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(RecoveryFiles().size(), 2u);

    // No recovery file after a No at the session's question either.
    Doc()->SetModifiedFlag(false);
    Click({6, 6});
    CFakeSessionQuery interactive(true);
    driver.Then(Answer(QMessageBox::No));
    CSessionQuery::Answer(interactive);
    ASSERT_TRUE(driver.Done());
    m_pApp->KeepUnsavedDocuments();
    EXPECT_EQ(RecoveryFiles().size(), 2u);

    // The session manager then closes the windows (Qt does so when it is
    // told to end): nothing is asked again.
    Frame()->SendMessage(WM_CLOSE);
    Settle();
    EXPECT_EQ(driver.Handled(), 1);
    EXPECT_FALSE(Running());
}

// A recovery file opens again as a point file.
TEST_F(SaveQuestion, RecoveryFileOpensWithItsPoints)
{
    ClickPoints();
    testing::internal::CaptureStderr();
    m_pApp->KeepUnsavedDocuments();
    testing::internal::GetCapturedStderr();
    const std::vector<std::string> files = RecoveryFiles();
    ASSERT_EQ(files.size(), 1u);
    Doc()->SetModifiedFlag(false);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    ASSERT_EQ(Doc()->m_nCount, 0);
    ASSERT_NE(m_pApp->OpenDocumentFile(files[0]), nullptr);
    ASSERT_EQ(Doc()->m_nCount, static_cast<int>(g_clicks.size()));
    for (std::size_t i = 0; i < g_clicks.size(); ++i)
        EXPECT_EQ(Doc()->m_pt[i], CPoint(g_clicks[i].x(), g_clicks[i].y()));
    EXPECT_EQ(Doc()->GetTitle(), std::filesystem::path(files[0]).filename().string());
}

// The marks of the program's temporary files are found by the name the
// program gives: a copy that an earlier run left behind is still known.
TEST_F(SaveQuestion, TemporaryFilesKeepTheProgramsMark)
{
    EXPECT_EQ(AfxTempFile::Mark(), "user.dolmi.save-copy");
}

// The recovery folder is made private when missing; names are the local date
// and time, and a name already taken is never replaced.
TEST_F(SaveQuestion, RecoveryFilesTakeNewNamesInAPrivateFolder)
{
    const std::string strState = m_state / "deeper/state";
    ::setenv("XDG_STATE_HOME", strState.c_str(), 1);
    EXPECT_EQ(AfxGetRecoveryFolder(), strState + "/dolmi");
    ClickPoints();
    std::string strFailure;
    const std::optional<std::string> strFirst = AfxWriteRecoveryFile(*Doc(), strFailure);
    ASSERT_TRUE(strFirst) << strFailure;
    for (const std::string& strFolder : {strState + "/dolmi", strState, m_state / "deeper"})
    {
        struct stat st = {};
        ASSERT_EQ(::stat(strFolder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u) << strFolder;
    }
    // Names of this second and the next few, already someone's.
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> taken = {*strFirst};
    std::vector<std::string> mine;
    for (int n = 0; n < 5; ++n)
    {
        const std::time_t t = now + n;
        std::tm local = {};
        ::localtime_r(&t, &local);
        char sz[32];
        std::strftime(sz, sizeof sz, "%Y-%m-%dT%H-%M-%S", &local);
        const std::string strName = strState + "/dolmi/recovered-" + sz + ".points";
        if (strName != *strFirst)
            CTempDir::WriteBytes(strName, {'m', 'i', 'n', 'e'});
        mine.push_back(strName);
    }
    for (int n = 0; n < 2; ++n)
    {
        const std::optional<std::string> strPath = AfxWriteRecoveryFile(*Doc(), strFailure);
        ASSERT_TRUE(strPath) << strFailure;
        EXPECT_EQ(CTempDir::ReadBytes(*strPath), PointFile(g_clicks));
        EXPECT_EQ(std::count(taken.begin(), taken.end(), *strPath), 0) << *strPath;
        EXPECT_EQ(std::count(mine.begin(), mine.end(), *strPath), 0) << *strPath;
        EXPECT_TRUE(strPath->ends_with(".points")) << *strPath;
        taken.push_back(*strPath);
    }
    std::size_t nMine = 0;
    for (const std::string& strName : mine)
    {
        if (strName == *strFirst)
            continue;
        EXPECT_EQ(CTempDir::ReadBytes(strName), (Bytes{'m', 'i', 'n', 'e'}));
        ++nMine;
    }
    // The folder holds the files and nothing else (no temporary copy).
    std::size_t nEntries = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(strState + "/dolmi"))
        ++nEntries;
    EXPECT_EQ(nEntries, taken.size() + nMine);
}

// A recovery file that cannot be written is said on standard error; nothing
// is left behind and the program goes on: the folder cannot be made (a file
// stands where it would be), or the disk fills while the points are written.
TEST_F(SaveQuestion, RecoveryFileThatCannotBeWrittenIsSaidAndLeavesNothing)
{
    const std::string strBlocker = m_state / "file";
    CTempDir::WriteBytes(strBlocker, {});
    ClickPoints();
    for (const bool bDiskFull : {false, true})
    {
        SCOPED_TRACE(bDiskFull ? "disk full" : "no folder");
        ::setenv("XDG_STATE_HOME", bDiskFull ? m_state.Path().c_str() : strBlocker.c_str(), 1);
        std::optional<CScriptedOsCalls> calls;
        if (bDiskFull)
        {
            calls.emplace();
            calls->FailOn(COsCalls::Call::Write, 1, ENOSPC);
        }
        testing::internal::CaptureStderr();
        m_pApp->KeepUnsavedDocuments();
        const std::string strErr = testing::internal::GetCapturedStderr();
        calls.reset();
        EXPECT_TRUE(
            strErr.starts_with("dolmi: unsaved changes of \"Untitled\" could not be kept: "))
            << strErr;
        EXPECT_EQ(std::count(strErr.begin(), strErr.end(), '\n'), 1) << strErr;
        EXPECT_EQ(strErr.find("Disk full") != std::string::npos, bDiskFull) << strErr;
        EXPECT_EQ(CTempDir::ReadBytes(strBlocker), Bytes{});
        EXPECT_TRUE(RecoveryFiles().empty());
        EXPECT_TRUE(Running());
        EXPECT_TRUE(Doc()->HasUnsettledChanges());
    }
}

// A recent file whose open the user declined at the question keeps its
// entry; the same entry goes once its file, no longer there, fails to open.
TEST_F(SaveQuestion, RecentEntryStaysOnCancelAndGoesWhenItsFileFails)
{
    const std::string strGone = m_files / "gone";
    m_pApp->AddToRecentFileList(strGone);
    ClickPoints();
    CModalDriver driver;
    driver.Then(Answer(QMessageBox::Cancel));
    EXPECT_TRUE(m_pApp->OnOpenRecentFile(ID_FILE_MRU_FILE1));
    ASSERT_TRUE(driver.Done());
    EXPECT_EQ((*m_pApp->m_pRecentFileList)[0], strGone);

    driver.Then(Answer(QMessageBox::No));
    driver.Then(Failure());
    EXPECT_TRUE(m_pApp->OnOpenRecentFile(ID_FILE_MRU_FILE1));
    ASSERT_TRUE(driver.Done());
    ASSERT_EQ(m_failures.size(), 1u);
    EXPECT_EQ(m_failures[0], strGone + " was not found.");
    EXPECT_EQ((*m_pApp->m_pRecentFileList)[0], "");
}
