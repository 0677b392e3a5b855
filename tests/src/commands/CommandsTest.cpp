#include "framework/app/AfxOle.h"
#include "framework/app/CCommandLineInfo.h"
#include "framework/app/CRecentFileList.h"
#include "framework/core/AfxMsg.h"
#include "framework/core/AfxRes.h"
#include "framework/doc/CDocManager.h"
#include "framework/doc/CDocTemplate.h"
#include "framework/doc/CSingleDocTemplate.h"
#include "framework/file/CFileException.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/frame/CFrameWnd.h"
#include "framework/ui/main/CQtUserInterface.h"
#include "framework/ui/session/CSessionEnd.h"
#include "src/app/CDolmiApp.h"
#include "src/doc/CDolmiDoc.h"
#include "src/frame/CAboutDlg.h"
#include "src/frame/CMainFrame.h"
#include "src/view/CDolmiView.h"
#include "tests/src/commands/CModalDriver.h"
#include "tests/support/CHostedApp.h"
#include "tests/support/CTempDir.h"
#include "tests/support/QtTestApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <climits>
#include <csignal>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Bytes = std::vector<unsigned char>;

const Bytes g_twoPoints = {2, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 0x2C, 1, 0, 0, 2, 1, 0, 0};

struct SeenDialog
{
    QString strTitle;
    QString strFilter;
    QString strInitialName;
    QFileDialog::AcceptMode eMode = QFileDialog::AcceptOpen;
    QString strDirectory;
};

struct SeenBox
{
    QString strTitle;
    QString strText;
    QMessageBox::Icon eIcon = QMessageBox::NoIcon;
    // The cursor that the application imposes while the box is up, if any.
    std::optional<Qt::CursorShape> eOverrideCursor;
};

std::optional<Qt::CursorShape> OverrideCursor()
{
    if (const QCursor* pCursor = QApplication::overrideCursor())
        return pCursor->shape();
    return std::nullopt;
}

// The program as it runs: its application object started as the entry point
// starts it, with the Qt user interface, offscreen, in a folder of its own
// that is also the current folder.
class CommandsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TestApplication(); }

    void SetUp() override
    {
        m_strOldDir = std::filesystem::current_path().string();
        std::filesystem::current_path(m_dir.Path());
        ::setenv("XDG_CONFIG_HOME", m_settings.Path().c_str(), 1);
        m_installUserInterface.emplace(m_ui);
    }

    void TearDown() override
    {
        if (m_pApp)
        {
            if (m_pApp->m_pMainWnd != nullptr)
                m_pApp->m_pMainWnd->SendMessage(WM_CLOSE);
            EXPECT_EQ(m_pApp->m_pMainWnd, nullptr);
            m_pApp->ExitInstance();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            m_pApp.reset();
        }
        AfxOleSetInitFailsForTesting(false);
        m_installUserInterface.reset();
        // Destroying the main window outside the application's loop asked Qt
        // to quit, which would end the next test's dialogs at once; a loop
        // run to its end clears that request.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        std::filesystem::current_path(m_strOldDir);
    }

    // Start-up with these arguments; InitInstance's answer.
    bool Start(std::vector<std::string> args = {})
    {
        m_argv = {"dolmi"};
        m_argv.insert(m_argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (std::string& strArg : m_argv)
            pointers.push_back(strArg.data());
        m_pApp = std::make_unique<CHostedApp<CDolmiApp>>();
        EXPECT_TRUE(AfxWinInit(static_cast<int>(pointers.size()), pointers.data()));
        EXPECT_TRUE(m_pApp->InitApplication());
        const bool bStarted = m_pApp->InitInstance();
        if (!bStarted && m_pApp->m_pMainWnd != nullptr)
            m_pApp->m_pMainWnd->DestroyWindow();
        return bStarted;
    }

    CDolmiDoc* Document() const
    {
        const auto& templates = m_pApp->m_pDocManager->GetTemplates();
        if (templates.empty() || templates.front()->GetDocuments().empty())
            return nullptr;
        return static_cast<CDolmiDoc*>(templates.front()->GetDocuments().front());
    }

    void Command(UINT nID) { m_pApp->m_pMainWnd->SendMessage(WM_COMMAND, nID); }

    std::string RecentFile(int nIndex) const { return (*m_pApp->m_pRecentFileList)[nIndex]; }

    // A step that types the name into the file dialog and accepts it.
    CModalDriver::Step ChooseFile(const std::string& strName, std::optional<SeenDialog>& seen)
    {
        return [strName, &seen](QWidget* pWidget)
        {
            auto* pDialog = qobject_cast<QFileDialog*>(pWidget);
            if (pDialog == nullptr)
            {
                ADD_FAILURE() << "no file dialog";
                return;
            }
            auto* pEdit = pDialog->findChild<QLineEdit*>("fileNameEdit");
            auto* pCombo = pDialog->findChild<QComboBox*>("fileTypeCombo");
            if (pEdit == nullptr)
            {
                ADD_FAILURE() << "no name field";
                pDialog->reject();
                return;
            }
            seen = SeenDialog{pDialog->windowTitle(),
                              pCombo != nullptr ? pCombo->currentText() : QString(), pEdit->text(),
                              pDialog->acceptMode(), pDialog->directory().absolutePath()};
            const QString strText = QString::fromStdString(strName);
            // Typing over the proposed name, as a user does; Qt Test types
            // ASCII keys only, other text is put in as a paste would.
            // The name field has the focus, as when the user types into it.
            pDialog->activateWindow();
            QApplication::setActiveWindow(pDialog);
            pEdit->setFocus(Qt::OtherFocusReason);
            EXPECT_TRUE(pEdit->hasFocus());
            pEdit->selectAll();
            if (std::all_of(strName.begin(), strName.end(),
                            [](char c) { return c > 0 && c < 0x7F; }))
                QTest::keyClicks(pEdit, strText);
            else
                pEdit->setText(strText);
            // The dialog's own accept step, the one its Open or Save button
            // runs, after this step: it may ask a question of its own.
            QMetaObject::invokeMethod(
                pDialog, [pDialog] { static_cast<QDialog*>(pDialog)->accept(); },
                Qt::QueuedConnection);
        };
    }

    std::string StoreText() const
    {
        const Bytes bytes = CTempDir::ReadBytes(m_settings / "dolmi/registry.reg");
        return std::string(bytes.begin(), bytes.end());
    }

    // A step that reads the file dialog and accepts the name it proposes.
    CModalDriver::Step KeepName(std::optional<SeenDialog>& seen)
    {
        return [&seen](QWidget* pWidget)
        {
            auto* pDialog = qobject_cast<QFileDialog*>(pWidget);
            ASSERT_NE(pDialog, nullptr) << "no file dialog";
            auto* pEdit = pDialog->findChild<QLineEdit*>("fileNameEdit");
            seen = SeenDialog{pDialog->windowTitle(), QString(),
                              pEdit != nullptr ? pEdit->text() : QString(), pDialog->acceptMode(),
                              pDialog->directory().absolutePath()};
            QMetaObject::invokeMethod(
                pDialog, [pDialog] { static_cast<QDialog*>(pDialog)->accept(); },
                Qt::QueuedConnection);
        };
    }

    CModalDriver::Step Cancel()
    {
        return [](QWidget* pWidget)
        {
            auto* pDialog = qobject_cast<QDialog*>(pWidget);
            ASSERT_NE(pDialog, nullptr);
            pDialog->reject();
        };
    }

    // A step that reads the message box and presses its default button (or
    // the given one).
    CModalDriver::Step ReadBox(std::optional<SeenBox>& seen,
                               QMessageBox::StandardButton eButton = QMessageBox::NoButton)
    {
        return [&seen, eButton](QWidget* pWidget)
        {
            auto* pBox = qobject_cast<QMessageBox*>(pWidget);
            ASSERT_NE(pBox, nullptr) << "no message box";
            seen = SeenBox{pBox->windowTitle(), pBox->text(), pBox->icon(), OverrideCursor()};
            QAbstractButton* pButton = eButton != QMessageBox::NoButton
                                           ? pBox->button(eButton)
                                           : static_cast<QAbstractButton*>(pBox->defaultButton());
            ASSERT_NE(pButton, nullptr);
            pButton->click();
        };
    }

    CTempDir m_dir;
    CTempDir m_settings;
    std::string m_strOldDir;
    CQtUserInterface m_ui;
    std::optional<CServiceInstall<CUserInterface>> m_installUserInterface;
    std::vector<std::string> m_argv;
    std::unique_ptr<CDolmiApp> m_pApp;
};

TEST_F(CommandsTest, StartWithoutArgumentsShowsAnUntitledDocument)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(m_pApp->m_pMainWnd, nullptr);
    EXPECT_TRUE(m_pApp->m_pMainWnd->IsWindowVisible());
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->GetTitle(), "Untitled");
    EXPECT_EQ(Document()->GetPathName(), "");
    EXPECT_EQ(Document()->m_nCount, 0);
}

TEST_F(CommandsTest, SaveOfANewDocumentAsksForANameAndAddsNoExtension)
{
    ASSERT_TRUE(Start());
    CDolmiDoc* pDoc = Document();
    pDoc->m_pt[0] = CPoint(10, 20);
    pDoc->m_pt[1] = CPoint(300, 258);
    pDoc->m_nCount = 2;

    std::optional<SeenDialog> dialog;
    CModalDriver driver;
    driver.Then(ChooseFile("points", dialog));
    Command(ID_FILE_SAVE);

    ASSERT_TRUE(driver.Done());
    EXPECT_EQ(dialog->strTitle, "Save As");
    EXPECT_EQ(dialog->strFilter, "All Files (*.*)");
    EXPECT_EQ(dialog->strInitialName, "Untitled");
    EXPECT_EQ(dialog->eMode, QFileDialog::AcceptSave);
    const std::string strPath = m_dir / "points";
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"points"});
    EXPECT_EQ(CTempDir::ReadBytes(strPath), g_twoPoints);
    EXPECT_EQ(pDoc->GetTitle(), "points");
    EXPECT_EQ(pDoc->GetPathName(), strPath);
    EXPECT_EQ(RecentFile(0), strPath);
}

TEST_F(CommandsTest, OpenThenCancelChangesNothing)
{
    ASSERT_TRUE(Start());
    Document()->m_nCount = 1;
    std::optional<SeenDialog> dialog;
    CModalDriver driver;
    driver.Then(
        [&](QWidget* pWidget)
        {
            auto* pDialog = qobject_cast<QFileDialog*>(pWidget);
            ASSERT_NE(pDialog, nullptr);
            dialog = SeenDialog{pDialog->windowTitle(), {}, {}, pDialog->acceptMode(), {}};
            pDialog->reject();
        });
    Command(ID_FILE_OPEN);
    ASSERT_TRUE(driver.Done());
    EXPECT_EQ(dialog->strTitle, "Open");
    EXPECT_EQ(dialog->eMode, QFileDialog::AcceptOpen);
    EXPECT_EQ(Document()->m_nCount, 1);
    EXPECT_EQ(Document()->GetTitle(), "Untitled");
    EXPECT_EQ(RecentFile(0), "");
}

TEST_F(CommandsTest, OpenOfAThreeByteFileReportsTheFormatAndResets)
{
    CTempDir::WriteBytes(m_dir / "short", {1, 0, 0});
    CTempDir::WriteBytes(m_dir / "good", g_twoPoints);
    ASSERT_TRUE(Start({m_dir / "good"}));
    ASSERT_EQ(Document()->m_nCount, 2);

    std::optional<SeenDialog> dialog;
    std::optional<SeenBox> box;
    CModalDriver driver;
    driver.Then(ChooseFile("short", dialog));
    driver.Then(ReadBox(box));
    Command(ID_FILE_OPEN);

    ASSERT_TRUE(driver.Done());
    EXPECT_EQ(box->strTitle, "Dolmi");
    EXPECT_EQ(box->strText, "Unexpected file format.");
    EXPECT_EQ(box->eIcon, QMessageBox::Warning);
    // The load is over while the user reads the box: no busy cursor over it,
    // and none left afterwards.
    EXPECT_NE(box->eOverrideCursor, Qt::WaitCursor);
    EXPECT_EQ(OverrideCursor(), std::nullopt);
    EXPECT_EQ(Document()->GetTitle(), "Untitled");
    EXPECT_EQ(Document()->GetPathName(), "");
    EXPECT_EQ(Document()->m_nCount, 0);
    EXPECT_FALSE(Document()->IsModified());
    EXPECT_EQ(RecentFile(0), m_dir / "good");
}

TEST_F(CommandsTest, OpeningTheOpenFileReadsNothingAgain)
{
    const std::string strPath = m_dir / "points";
    CTempDir::WriteBytes(strPath, g_twoPoints);
    ASSERT_TRUE(Start({strPath}));
    CDolmiDoc* pDoc = Document();
    pDoc->m_pt[2] = CPoint(5, 5);
    pDoc->m_nCount = 3;
    CTempDir::WriteBytes(m_dir / "other", g_twoPoints);
    m_pApp->AddToRecentFileList(m_dir / "other");

    EXPECT_EQ(m_pApp->OpenDocumentFile("\"" + strPath + "\""), pDoc);
    EXPECT_EQ(pDoc->m_nCount, 3);
    EXPECT_EQ(pDoc->GetTitle(), "points");
    EXPECT_EQ(RecentFile(0), m_dir / "other");
    // The recent-file item of the open file changes nothing either.
    EXPECT_TRUE(m_pApp->OnOpenRecentFile(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(pDoc->m_nCount, 3);
    EXPECT_EQ(RecentFile(1), strPath);
}

TEST_F(CommandsTest, RecentFileThatDoesNotOpenIsRemoved)
{
    ASSERT_TRUE(Start());
    const std::string strGone = m_dir / "gone";
    const std::string strKept = m_dir / "kept";
    m_pApp->AddToRecentFileList(strKept);
    m_pApp->AddToRecentFileList(strGone);

    std::optional<SeenBox> box;
    CModalDriver driver;
    driver.Then(ReadBox(box));
    EXPECT_TRUE(m_pApp->OnOpenRecentFile(ID_FILE_MRU_FILE1));

    ASSERT_TRUE(driver.Done());
    EXPECT_EQ(box->strText.toStdString(), strGone + " was not found.");
    EXPECT_EQ(RecentFile(0), strKept);
    EXPECT_EQ(RecentFile(1), "");
}

TEST_F(CommandsTest, SaveAsOntoAnExistingFileAsksBeforeReplacing)
{
    const std::string strPath = m_dir / "A & B 점";
    CTempDir::WriteBytes(strPath, {0, 0, 0, 0});
    ASSERT_TRUE(Start());
    Document()->m_pt[0] = CPoint(10, 20);
    Document()->m_pt[1] = CPoint(300, 258);
    Document()->m_nCount = 2;

    std::optional<SeenDialog> dialog;
    std::optional<SeenBox> question;
    CModalDriver driver;
    driver.Then(ChooseFile("A & B 점", dialog));
    driver.Then(ReadBox(question, QMessageBox::Yes));
    Command(ID_FILE_SAVE_AS);

    ASSERT_TRUE(driver.Done());
    EXPECT_TRUE(question->strText.contains(QString::fromUtf8("A & B 점")))
        << question->strText.toStdString();
    EXPECT_EQ(CTempDir::ReadBytes(strPath), g_twoPoints);
    EXPECT_EQ(Document()->GetTitle(), "A & B 점");
    EXPECT_EQ(Document()->GetPathName(), strPath);
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"A & B 점"});
}

// A name that is not UTF-8 shows with a replacement character, but Save As
// proposes the document's own file and writes it, never a file named with
// the replacement character, nor the other file whose name shows the same.
TEST_F(CommandsTest, SaveAsOfANameThatIsNotUtf8WritesTheDocumentsOwnFile)
{
    const std::string strName = "p\xFF";
    const std::string strTwin = "p\xFE";
    CTempDir::WriteBytes(m_dir / strName, g_twoPoints);
    CTempDir::WriteBytes(m_dir / strTwin, {0, 0, 0, 0});
    ASSERT_TRUE(Start({strName}));
    ASSERT_EQ(Document()->GetPathName(), m_dir / strName);
    Document()->m_nCount = 1;

    // Qt finds no file under the name it shows, so it asks nothing.
    std::optional<SeenDialog> dialog;
    CModalDriver driver;
    driver.Then(KeepName(dialog));
    Command(ID_FILE_SAVE_AS);

    ASSERT_TRUE(driver.Done());
    EXPECT_TRUE(dialog->strInitialName.contains(QChar::ReplacementCharacter))
        << dialog->strInitialName.toStdString();
    const Bytes onePoint(g_twoPoints.begin(), g_twoPoints.begin() + 12);
    Bytes expected = onePoint;
    expected[0] = 1;
    EXPECT_EQ(CTempDir::ReadBytes(m_dir / strName), expected);
    EXPECT_EQ(CTempDir::ReadBytes(m_dir / strTwin), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{strTwin, strName}));
    EXPECT_EQ(Document()->GetPathName(), m_dir / strName);
}

// Save As onto a pipe is refused like a folder, and writes nothing into it.
TEST_F(CommandsTest, SaveAsOntoAPipeIsRefused)
{
    const std::string strPipe = m_dir / "pipe";
    ASSERT_EQ(::mkfifo(strPipe.c_str(), 0600), 0);
    ASSERT_TRUE(Start());
    Document()->m_nCount = 1;

    std::optional<SeenDialog> dialog;
    std::optional<SeenBox> question;
    std::optional<SeenBox> box;
    CModalDriver driver;
    driver.Then(ChooseFile("pipe", dialog));
    driver.Then(ReadBox(question, QMessageBox::Yes));
    driver.Then(ReadBox(box));
    Command(ID_FILE_SAVE_AS);

    ASSERT_TRUE(driver.Done());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->strText.toStdString(), "Access to " + strPipe + " was denied.");
    struct stat st = {};
    ASSERT_EQ(::lstat(strPipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"pipe"});
    EXPECT_EQ(Document()->GetTitle(), "Untitled");
}

// A recent file that has become a pipe is refused at once, and the entry
// goes, as for any entry that fails to open; the document stays as it was.
TEST_F(CommandsTest, RecentFileThatIsAPipeIsRefusedAndRemoved)
{
    const std::string strPipe = m_dir / "pipe";
    ASSERT_EQ(::mkfifo(strPipe.c_str(), 0600), 0);
    ASSERT_TRUE(Start());
    m_pApp->AddToRecentFileList(strPipe);
    Document()->m_nCount = 1;

    std::optional<SeenBox> box;
    CModalDriver driver;
    driver.Then(ReadBox(box));
    EXPECT_TRUE(m_pApp->OnOpenRecentFile(ID_FILE_MRU_FILE1));

    ASSERT_TRUE(driver.Done());
    EXPECT_EQ(box->strText.toStdString(), "Access to " + strPipe + " was denied.");
    EXPECT_EQ(RecentFile(0), "");
    EXPECT_EQ(Document()->GetTitle(), "Untitled");
    EXPECT_EQ(Document()->m_nCount, 1);
}

// With the current folder removed under the running program, the recent
// files still show in the File menu, as full paths, and Save As proposes a
// name in the home folder.
TEST_F(CommandsTest, RemovedCurrentFolderKeepsTheMenuAndProposesHome)
{
    const std::string strKept = m_dir / "kept";
    CTempDir::WriteBytes(strKept, g_twoPoints);
    const std::string strGone = m_dir / "gone";
    std::filesystem::create_directory(strGone);
    CTempDir home;
    const char* pszOldHome = std::getenv("HOME");
    const std::string strOldHome = pszOldHome != nullptr ? pszOldHome : "";
    ::setenv("HOME", home.Path().c_str(), 1);
    ASSERT_TRUE(Start({strKept}));
    std::filesystem::current_path(strGone);
    std::filesystem::remove(strGone);

    // The File menu as the user opens it.
    QMenu* pFile = AfxGetMainWindow(*static_cast<CFrameWnd*>(m_pApp->m_pMainWnd))
                       ->menuBar()
                       ->actions()
                       .at(0)
                       ->menu();
    pFile->popup(QPoint(10, 30));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QStringList items;
    for (QAction* pAction : pFile->actions())
        items << pAction->text();
    pFile->hide();
    const std::string strShown = CRecentFileList::AbbreviateName(strKept, AFX_ABBREV_FILENAME_LEN);
    EXPECT_TRUE(items.contains(QString::fromStdString("&1 " + strShown)))
        << items.join(" | ").toStdString();

    Command(ID_FILE_NEW);
    std::optional<SeenDialog> dialog;
    CModalDriver driver;
    driver.Then(KeepName(dialog));
    Command(ID_FILE_SAVE_AS);
    ::setenv("HOME", strOldHome.c_str(), 1);
    ASSERT_TRUE(driver.Done());
    EXPECT_EQ(dialog->strDirectory.toStdString(), home.Path());
    EXPECT_EQ(dialog->strInitialName, "Untitled");
    EXPECT_EQ(Document()->GetPathName(), home / "Untitled");
}

// Save of a file that was made read-only or deleted since it was opened goes
// through Save As, which proposes the old full path: its folder, not the
// current one, and its name.
TEST_F(CommandsTest, SaveAsProposesTheFullPathOfAReadOnlyOrMissingFile)
{
    const std::string strFolder = m_dir / "folder";
    const std::string strPath = strFolder + "/points";
    for (const bool bMissing : {false, true})
    {
        std::filesystem::create_directories(strFolder);
        CTempDir::WriteBytes(strPath, g_twoPoints);
        ASSERT_TRUE(Start({strPath}));
        if (bMissing)
            std::filesystem::remove(strPath);
        else
            std::filesystem::permissions(strPath, std::filesystem::perms::owner_read);

        std::optional<SeenDialog> dialog;
        CModalDriver driver;
        driver.Then(ChooseFile("copy", dialog));
        Command(ID_FILE_SAVE);

        ASSERT_TRUE(driver.Done());
        EXPECT_EQ(dialog->strTitle, "Save As");
        EXPECT_EQ(dialog->strDirectory.toStdString(), strFolder) << bMissing;
        EXPECT_EQ(dialog->strInitialName, "points") << bMissing;
        EXPECT_EQ(Document()->GetPathName(), strFolder + "/copy") << bMissing;
        EXPECT_EQ(CTempDir::ReadBytes(strFolder + "/copy"), g_twoPoints);

        m_pApp->m_pMainWnd->SendMessage(WM_CLOSE);
        m_pApp->ExitInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_pApp.reset();
        std::filesystem::remove_all(strFolder);
        std::filesystem::current_path(m_dir.Path());
    }
}

TEST_F(CommandsTest, CommandLineNameOfAMissingFileEndsStartUp)
{
    const std::string strPath = m_dir / "missing";
    std::optional<SeenBox> box;
    CModalDriver driver;
    driver.Then(ReadBox(box));
    EXPECT_FALSE(Start({"missing"}));
    ASSERT_TRUE(driver.Done());
    EXPECT_EQ(box->strText.toStdString(), strPath + " was not found.");
    EXPECT_EQ(box->eIcon, QMessageBox::Warning);
    EXPECT_EQ(m_pApp->m_pMainWnd, nullptr);
    EXPECT_EQ(Document(), nullptr);
}

TEST_F(CommandsTest, FailedOleInitialisationEndsStartUp)
{
    AfxOleSetInitFailsForTesting(true);
    std::optional<SeenBox> box;
    CModalDriver driver;
    driver.Then(ReadBox(box));
    EXPECT_FALSE(Start());
    ASSERT_TRUE(driver.Done());
    EXPECT_EQ(box->strTitle, "Dolmi");
    EXPECT_EQ(box->strText.toStdString(),
              "OLE를 초기화할 수 없습니다. OLE 라이브러리 버전이 올바른지 확인하십시오.");
    EXPECT_EQ(box->eIcon, QMessageBox::Warning);
    EXPECT_EQ(m_pApp->m_pMainWnd, nullptr);
}

// Points that need no saving (the document is not modified) go without a
// question; SaveQuestionTest asks about the others.
TEST_F(CommandsTest, NewOfAnUnmodifiedDocumentAsksNothing)
{
    const std::string strPath = m_dir / "points";
    CTempDir::WriteBytes(strPath, g_twoPoints);
    ASSERT_TRUE(Start({strPath}));
    CDolmiDoc* pDoc = Document();
    pDoc->m_nCount = 3;
    ASSERT_FALSE(pDoc->IsModified());
    CModalDriver driver;
    Command(ID_FILE_NEW);
    EXPECT_EQ(driver.Handled(), 0);
    EXPECT_EQ(Document(), pDoc); // the same document, reused
    EXPECT_EQ(pDoc->m_nCount, 0);
    EXPECT_EQ(pDoc->GetTitle(), "Untitled");
    EXPECT_EQ(pDoc->GetPathName(), "");
    EXPECT_EQ(RecentFile(0), strPath);
}

TEST_F(CommandsTest, ExitOfAnUnmodifiedDocumentClosesEverythingWithoutAQuestion)
{
    ASSERT_TRUE(Start());
    Document()->m_nCount = 2;
    ASSERT_FALSE(Document()->IsModified());
    CModalDriver driver;
    Command(ID_APP_EXIT);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(driver.Handled(), 0);
    EXPECT_EQ(m_pApp->m_pMainWnd, nullptr);
    EXPECT_EQ(Document(), nullptr);
    EXPECT_EQ(m_pApp->GetOpenDocumentCount(), 0);
}
// Counts the windows that are shown while it exists.
class CShownWindows : public QObject
{
public:
    CShownWindows() { QApplication::instance()->installEventFilter(this); }
    ~CShownWindows() override { QApplication::instance()->removeEventFilter(this); }
    int Count() const { return m_nShown; }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Show && pObject->isWidgetType() &&
            static_cast<QWidget*>(pObject)->isWindow())
            ++m_nShown;
        return false;
    }

private:
    int m_nShown = 0;
};

// The command lines that end the program at start-up: nothing is shown but
// the unregistration message, and what is written back at exit.
TEST_F(CommandsTest, CommandLinesThatEndStartUp)
{
    const std::string strKeyText = "로컬 응용 프로그램 마법사에서 생성된 응용 프로그램";
    const std::string strStored = "[HKEY_CURRENT_USER\\software\\" + strKeyText +
                                  "\\Dolmi\\Recent File List]\n\"File1\"=\"/stored/one\"\n"
                                  "\"Other\"=\"gone once the list is written\"\n";
    const std::string strPath = m_dir / "points";
    CTempDir::WriteBytes(strPath, g_twoPoints);
    const struct
    {
        std::vector<std::string> args;
        bool bUnregisterBox;
        const char* pszFile1After; // the first stored entry after exit; null: no list key
        const char* pszFile2After;
    } cases[] = {
        // Printed into a hidden window: nothing is printed, the file joins the list.
        {{"-p", "points"}, false, "", "/stored/one"},
        {{"-pt", "points", "printer", "driver", "port"}, false, "", "/stored/one"},
        {{"-Register"}, false, "/stored/one", nullptr},
        {{"-regserver"}, false, "/stored/one", nullptr},
        {{"-UnRegister"}, true, nullptr, nullptr},
        {{"-unregserver", "-Embedding"}, false, nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        const std::string strCase = c.args.front();
        std::filesystem::create_directories(m_settings / "dolmi");
        std::ofstream(m_settings / "dolmi/registry.reg") << strStored;

        std::optional<SeenBox> box;
        CModalDriver driver;
        if (c.bUnregisterBox)
            driver.Then(ReadBox(box));
        {
            CShownWindows shown;
            EXPECT_FALSE(Start(c.args)) << strCase;
            EXPECT_EQ(shown.Count(), c.bUnregisterBox ? 1 : 0) << strCase;
        }
        EXPECT_TRUE(driver.Done()) << strCase;
        EXPECT_EQ(m_pApp->m_pMainWnd, nullptr) << strCase;
        if (c.bUnregisterBox)
        {
            ASSERT_TRUE(box) << strCase;
            EXPECT_EQ(box->strText.toStdString(), "System registry entries have been removed and "
                                                  "the INI file (if any) was deleted.");
            EXPECT_EQ(box->strTitle, "Dolmi");
        }
        m_pApp->ExitInstance();
        const std::string strStore = StoreText();
        if (c.pszFile1After == nullptr)
        {
            EXPECT_EQ(strStore.find(strKeyText), std::string::npos) << strCase << "\n" << strStore;
        }
        else
        {
            const std::string strFile1 = *c.pszFile1After ? c.pszFile1After : strPath;
            EXPECT_NE(strStore.find("\"File1\"=\"" + strFile1 + "\""), std::string::npos)
                << strCase << "\n"
                << strStore;
            // Writing the list rewrites its key: a value that is no entry goes.
            const bool bWritten = !*c.pszFile1After;
            EXPECT_EQ(strStore.find("\"Other\"") == std::string::npos, bWritten) << strCase << "\n"
                                                                                 << strStore;
            const bool bFile2 = strStore.find("\"File2\"") != std::string::npos;
            EXPECT_EQ(bFile2, c.pszFile2After != nullptr) << strCase << "\n" << strStore;
            if (c.pszFile2After != nullptr)
            {
                EXPECT_NE(strStore.find("\"File2\"=\"" + std::string(c.pszFile2After) + "\""),
                          std::string::npos)
                    << strCase << "\n"
                    << strStore;
            }
        }
        m_pApp.reset();
    }
}

// The print switches and "dde" match only in small letters; otherwise they
// are ignored and the file opens as without them.
TEST_F(CommandsTest, PrintSwitchesInCapitalsAreIgnored)
{
    const std::string strPath = m_dir / "points";
    CTempDir::WriteBytes(strPath, g_twoPoints);
    for (const char* pszSwitch : {"-P", "-PT", "-DDE"})
    {
        ASSERT_TRUE(Start({pszSwitch, "points"})) << pszSwitch;
        ASSERT_NE(m_pApp->m_pMainWnd, nullptr);
        EXPECT_TRUE(m_pApp->m_pMainWnd->IsWindowVisible()) << pszSwitch;
        EXPECT_EQ(Document()->GetPathName(), strPath) << pszSwitch;
        EXPECT_EQ(Document()->m_nCount, 2) << pszSwitch;
        m_pApp->m_pMainWnd->SendMessage(WM_CLOSE);
        m_pApp->ExitInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_pApp.reset();
    }
}

// The name that the open operation is given: quotes, the length cut, the full
// path.
// The open operation takes a name as the user gave it: quotes come off only a
// name that begins with one, a name is never cut into another, and ".." is
// read as the kernel reads it. Whatever is not opened says why, and no other
// file is opened in its place.
TEST_F(CommandsTest, OpenOperationNeverOpensAnotherFile)
{
    const std::string strPath = m_dir / "points";
    const std::string strQ = m_dir / "q";
    const std::string strQuoted = m_dir / "q\"x";
    for (const std::string& strFile : {strPath, strQ, strQuoted})
        CTempDir::WriteBytes(strFile, g_twoPoints);
    std::filesystem::create_directory(m_dir / "sub");
    // A file whose full path is 259 characters long, and a longer one that
    // begins with the same 259 characters.
    const std::string strShort = m_dir / ("sub/" + std::string(259 - (m_dir / "sub/").size(), 'n'));
    ASSERT_EQ(strShort.size(), 259u);
    const std::string strLonger = strShort + "-and-more";
    CTempDir::WriteBytes(strShort, g_twoPoints);
    CTempDir::WriteBytes(strLonger, g_twoPoints);
    // "link" leads into elsewhere/inner: link/.. is elsewhere, not this folder.
    std::filesystem::create_directories(m_dir / "elsewhere/inner");
    std::filesystem::create_directory_symlink("elsewhere/inner", m_dir / "link");
    const std::string strBeside = m_dir / "x";
    const std::string strThere = m_dir / "elsewhere/x";
    CTempDir::WriteBytes(strBeside, g_twoPoints);
    CTempDir::WriteBytes(strThere, g_twoPoints);
    const std::string strTooLong = m_dir / std::string(PATH_MAX, 'z');

    ASSERT_TRUE(Start());
    // A failure's message is the file error's, about the name as given.
    constexpr int kNoBox = -1;
    const int kNotFound = CFileException::fileNotFound;
    const struct
    {
        std::string strName;
        std::string strOpened; // empty: nothing opened
        int nCause = kNoBox;   // the file error that the box reports
    } cases[] = {
        {"\"" + strPath + "\"", strPath},
        {"\"points\" ignored", strPath},
        {"q\"x", strQuoted},
        {"q\"y", "", kNotFound},
        {"points\"", "", kNotFound},
        {"sub/../points", strPath},
        {"link/../x", strThere},
        {"./link/../x", strThere},
        {strLonger, strLonger},
        {strShort + "-missing", "", kNotFound},
        {strShort.substr(0, 258), "", kNotFound},
        {strTooLong.substr(m_dir.Path().size() + 1), "", CFileException::badPath},
        {"\"\"", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.strName.substr(0, 80));
        Command(ID_FILE_NEW);
        std::optional<SeenBox> box;
        CModalDriver driver;
        if (c.nCause != kNoBox)
            driver.Then(ReadBox(box));
        CDocument* pOpened = m_pApp->OpenDocumentFile(c.strName);
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(pOpened != nullptr, !c.strOpened.empty());
        EXPECT_EQ(Document()->GetPathName(), c.strOpened);
        if (c.nCause != kNoBox)
        {
            ASSERT_TRUE(box);
            const std::string strFull = c.strName.starts_with('/') ? c.strName : m_dir / c.strName;
            std::string strExpected;
            CFileException(c.nCause, -1, strFull).GetErrorMessage(strExpected);
            EXPECT_EQ(box->strText.toStdString(), strExpected);
        }
    }
}

// A symbolic link stands for a shell shortcut: named on the command line, it
// is read as it is; opened once the main window exists, the file it leads to
// is opened instead.
TEST_F(CommandsTest, LinksAreFollowedOnlyOnceTheMainWindowExists)
{
    const std::string strTarget = m_dir / "target";
    const std::string strLink = m_dir / "link";
    CTempDir::WriteBytes(strTarget, g_twoPoints);
    std::filesystem::create_symlink("target", strLink);

    ASSERT_TRUE(Start({"link"}));
    EXPECT_EQ(Document()->GetPathName(), strLink);
    EXPECT_EQ(Document()->GetTitle(), "link");
    EXPECT_EQ(Document()->m_nCount, 2);

    // The link's own name is open, but it names another file now.
    Document()->m_nCount = 1;
    EXPECT_EQ(m_pApp->OpenDocumentFile(strLink), Document());
    EXPECT_EQ(Document()->GetPathName(), strTarget);
    EXPECT_EQ(Document()->GetTitle(), "target");
    EXPECT_EQ(Document()->m_nCount, 2);
    EXPECT_EQ(RecentFile(0), strTarget);
    EXPECT_EQ(RecentFile(1), strLink);
}
// The end of the desktop session: with nothing to save, the query is
// answered yes without a question; the end closes the document and its
// window, and the exit step then writes the recent-file list.
TEST_F(CommandsTest, EndOfSessionOfAnUnmodifiedDocumentAsksNothingAndWritesTheList)
{
    const std::string strPath = m_dir / "points";
    CTempDir::WriteBytes(strPath, g_twoPoints);
    ASSERT_TRUE(Start({"points"}));
    Document()->m_nCount = 3;
    ASSERT_FALSE(Document()->IsModified());

    CModalDriver driver;
    EXPECT_NE(m_pApp->m_pMainWnd->SendMessage(WM_QUERYENDSESSION), 0);
    ASSERT_NE(m_pApp->m_pMainWnd, nullptr);
    EXPECT_TRUE(m_pApp->m_pMainWnd->IsWindowVisible());
    m_pApp->m_pMainWnd->SendMessage(WM_ENDSESSION, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(driver.Handled(), 0);
    EXPECT_EQ(m_pApp->m_pMainWnd, nullptr);
    EXPECT_EQ(m_pApp->GetOpenDocumentCount(), 0);

    m_pApp->ExitInstance();
    EXPECT_NE(StoreText().find("\"File1\"=\"" + strPath + "\""), std::string::npos) << StoreText();
    EXPECT_EQ(CTempDir::ReadBytes(strPath), g_twoPoints);
}
// Once the end of the session is asked for, every box gives the answer of
// its close box at once, without showing, so that no caller waits for the
// user again; a request made outside the main loop (during start-up) closes
// nothing else, and the main loop started afterwards ends at once, closing
// the document without a question.
TEST_F(CommandsTest, BoxesAskedForWhileTheSessionEndsAnswerAtOnce)
{
    CTempDir::WriteBytes(m_dir / "points", g_twoPoints);
    ASSERT_TRUE(Start({"points"}));
    CSessionEnd sessionEnd;
    CSessionEnd::Request();
    ASSERT_TRUE(CSessionEnd::IsEnding());
    ASSERT_NE(m_pApp->m_pMainWnd, nullptr);
    ASSERT_EQ(m_pApp->GetOpenDocumentCount(), 1);

    // Any box that shows is a failure (the driver has no step for it).
    CModalDriver driver;
    EXPECT_EQ(AfxMessageBox("question", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(AfxMessageBox("report"), IDOK);
    CFileDialogRequest request;
    EXPECT_FALSE(m_ui.PromptFileName(request));
    CAboutDlg about;
    EXPECT_EQ(about.DoModal(), IDCANCEL);
    Command(ID_FILE_OPEN);
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(Document()->GetPathName(), m_dir / "points");

    sessionEnd.SetLoopRunning(true);
    EXPECT_EQ(m_pApp->Run(), 0);
    sessionEnd.SetLoopRunning(false);
    EXPECT_EQ(driver.Handled(), 0);
    EXPECT_EQ(m_pApp->m_pMainWnd, nullptr);
    EXPECT_EQ(m_pApp->GetOpenDocumentCount(), 0);
    EXPECT_EQ(CTempDir::ReadBytes(m_dir / "points"), g_twoPoints);
}

// The end of the session under the failure box of an Open, as the session
// manager asks for it (Qt's quit request) and as a stop signal does: the box
// closes as with OK, the open step ends as after OK (the document reset),
// and only then, from the main loop, does the document close without a
// question; the exit step writes the list.
TEST_F(CommandsTest, EndOfSessionUnderABoxWaitsForItsCaller)
{
    CTempDir::WriteBytes(m_dir / "short", {1, 0, 0});
    CTempDir::WriteBytes(m_dir / "good", g_twoPoints);
    const std::vector<std::pair<const char*, std::function<void()>>> requests = {
        {"quit", [] { QCoreApplication::quit(); }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
    };
    for (const auto& [pszName, fnRequest] : requests)
    {
        SCOPED_TRACE(pszName);
        ASSERT_TRUE(Start({m_dir / "good"}));
        CSessionEnd sessionEnd;
        std::optional<SeenDialog> dialog;
        bool bBoxShown = false;
        CModalDriver driver;
        driver.Then(ChooseFile("short", dialog));
        driver.Then(
            [&, fnRequest](QWidget* pBox)
            {
                bBoxShown = qobject_cast<QMessageBox*>(pBox) != nullptr;
                fnRequest();
            });
        QTimer::singleShot(0, &sessionEnd, [this] { Command(ID_FILE_OPEN); });
        sessionEnd.SetLoopRunning(true);
        EXPECT_EQ(m_pApp->Run(), 0);
        sessionEnd.SetLoopRunning(false);
        EXPECT_TRUE(driver.Done());
        EXPECT_TRUE(bBoxShown);
        EXPECT_EQ(m_pApp->m_pMainWnd, nullptr);
        EXPECT_EQ(m_pApp->GetOpenDocumentCount(), 0);
        EXPECT_EQ(m_pApp->ExitInstance(), 0);
        EXPECT_NE(StoreText().find("\"File1\"=\"" + (m_dir / "good") + "\""), std::string::npos)
            << StoreText();
        m_pApp.reset();
    }
}

// An application whose template names a resource without a menu, so that
// its frame window cannot be made.
class CFrameFailsApp : public CWinApp
{
public:
    bool InitInstance() override
    {
        SetRegistryKey("로컬 응용 프로그램 마법사에서 생성된 응용 프로그램");
        LoadStdProfileSettings(4);
        AddDocTemplate(std::make_unique<CSingleDocTemplate>(
            9999, RUNTIME_CLASS(CDolmiDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CDolmiView)));
        CCommandLineInfo cmdInfo;
        ParseCommandLine(cmdInfo);
        return ProcessShellCommand(cmdInfo);
    }
};

// Without a frame window start-up fails with "Failed to create empty
// document.", for New and for a file named on the command line alike.
TEST_F(CommandsTest, FrameThatCannotBeMadeEndsStartUp)
{
    CTempDir::WriteBytes(m_dir / "points", g_twoPoints);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"points"}})
    {
        std::vector<std::string> argv = {"dolmi"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (std::string& strArg : argv)
            pointers.push_back(strArg.data());
        CHostedApp<CFrameFailsApp> app;
        ASSERT_TRUE(AfxWinInit(static_cast<int>(pointers.size()), pointers.data()));
        ASSERT_TRUE(app.InitApplication());

        std::optional<SeenBox> box;
        CModalDriver driver;
        driver.Then(ReadBox(box));
        EXPECT_FALSE(app.InitInstance()) << args.size();
        ASSERT_TRUE(driver.Done());
        EXPECT_EQ(box->strText, "Failed to create empty document.");
        EXPECT_EQ(box->strTitle, "Dolmi");
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        EXPECT_EQ(app.GetOpenDocumentCount(), 0);
        EXPECT_EQ((*app.m_pRecentFileList)[0], "");
        app.ExitInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
// A zero-length file is opened without reading anything: the points stay and
// take its name, and Save then writes them into it.
TEST_F(CommandsTest, EmptyFileTakesOverThePoints)
{
    const std::string strEmpty = m_dir / "empty";
    CTempDir::WriteBytes(strEmpty, {});
    ASSERT_TRUE(Start());
    CDolmiDoc* pDoc = Document();
    pDoc->m_pt[0] = CPoint(10, 20);
    pDoc->m_pt[1] = CPoint(300, 258);
    pDoc->m_nCount = 2;

    CModalDriver driver;
    EXPECT_EQ(m_pApp->OpenDocumentFile(strEmpty), pDoc);
    EXPECT_EQ(pDoc->m_nCount, 2);
    EXPECT_EQ(pDoc->GetTitle(), "empty");
    EXPECT_EQ(pDoc->GetPathName(), strEmpty);
    EXPECT_EQ(RecentFile(0), strEmpty);

    Command(ID_FILE_SAVE);
    EXPECT_EQ(driver.Handled(), 0);
    EXPECT_EQ(CTempDir::ReadBytes(strEmpty), g_twoPoints);
}
// A Save under the document's own name puts that name first in the list.
TEST_F(CommandsTest, SaveUnderTheSameNameMovesItToTheTop)
{
    const std::string strPath = m_dir / "points";
    CTempDir::WriteBytes(strPath, g_twoPoints);
    ASSERT_TRUE(Start({"points"}));
    m_pApp->AddToRecentFileList(m_dir / "other");
    ASSERT_EQ(RecentFile(0), m_dir / "other");

    CModalDriver driver;
    Command(ID_FILE_SAVE);
    EXPECT_EQ(driver.Handled(), 0);
    EXPECT_EQ(RecentFile(0), strPath);
    EXPECT_EQ(RecentFile(1), m_dir / "other");
    EXPECT_EQ(RecentFile(2), "");
}
} // namespace
