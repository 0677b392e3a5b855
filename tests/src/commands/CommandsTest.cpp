#include "framework/app/AfxOle.h"
#include "framework/app/CRecentFileList.h"
#include "framework/core/AfxMsg.h"
#include "framework/core/AfxRes.h"
#include "framework/doc/CDocManager.h"
#include "framework/doc/CDocTemplate.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CQtUserInterface.h"
#include "src/app/CDolmiApp.h"
#include "src/doc/CDolmiDoc.h"
#include "tests/framework/file/CTempDir.h"
#include "tests/src/commands/CModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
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
};

struct SeenBox
{
    QString strTitle;
    QString strText;
    QMessageBox::Icon eIcon = QMessageBox::NoIcon;
};

// The program as it runs: its application object started as the entry point
// starts it, with the Qt user interface, offscreen, in a folder of its own
// that is also the current folder.
class CommandsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char szName[] = "dolmi";
        static char* argv[] = {szName, nullptr};
        if (QApplication::instance() == nullptr)
            new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void SetUp() override
    {
        m_strOldDir = std::filesystem::current_path().string();
        std::filesystem::current_path(m_dir.Path());
        ::setenv("XDG_CONFIG_HOME", m_settings.Path().c_str(), 1);
        AfxSetUserInterface(&m_ui);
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
        AfxSetUserInterface(nullptr);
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
        m_pApp = std::make_unique<CDolmiApp>();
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
                              pDialog->acceptMode()};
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
            seen = SeenBox{pBox->windowTitle(), pBox->text(), pBox->icon()};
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
            dialog = SeenDialog{pDialog->windowTitle(), {}, {}, pDialog->acceptMode()};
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

TEST_F(CommandsTest, SaveAsProposesTheFullPathOfAReadOnlyFile)
{
    const std::string strPath = m_dir / "points";
    CTempDir::WriteBytes(strPath, g_twoPoints);
    ASSERT_TRUE(Start({strPath}));
    std::filesystem::permissions(strPath, std::filesystem::perms::owner_read);

    std::optional<SeenDialog> dialog;
    CModalDriver driver;
    driver.Then(ChooseFile("copy", dialog));
    Command(ID_FILE_SAVE);

    ASSERT_TRUE(driver.Done());
    // The dialog shows the name in the file's own folder.
    EXPECT_EQ(dialog->strInitialName, "points");
    EXPECT_EQ(Document()->GetPathName(), m_dir / "copy");
    EXPECT_EQ(CTempDir::ReadBytes(m_dir / "copy"), g_twoPoints);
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

TEST_F(CommandsTest, NewAfterClicksAsksNothing)
{
    const std::string strPath = m_dir / "points";
    CTempDir::WriteBytes(strPath, g_twoPoints);
    ASSERT_TRUE(Start({strPath}));
    CDolmiDoc* pDoc = Document();
    pDoc->m_nCount = 3;
    CModalDriver driver;
    Command(ID_FILE_NEW);
    EXPECT_EQ(driver.Handled(), 0);
    EXPECT_EQ(Document(), pDoc); // the same document, reused
    EXPECT_EQ(pDoc->m_nCount, 0);
    EXPECT_EQ(pDoc->GetTitle(), "Untitled");
    EXPECT_EQ(pDoc->GetPathName(), "");
    EXPECT_EQ(RecentFile(0), strPath);
}

TEST_F(CommandsTest, ExitClosesEverythingWithoutAQuestion)
{
    ASSERT_TRUE(Start());
    Document()->m_nCount = 2;
    CModalDriver driver;
    Command(ID_APP_EXIT);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(driver.Handled(), 0);
    EXPECT_EQ(m_pApp->m_pMainWnd, nullptr);
    EXPECT_EQ(Document(), nullptr);
    EXPECT_EQ(m_pApp->GetOpenDocumentCount(), 0);
}
} // namespace
