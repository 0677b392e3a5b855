/*
 * Checks that a Korean environment turns Qt's stock dialog texts Korean while texts supplied by
 * the program stay as given. The fixture sets the environment, reaches the application and then
 * installs the translator, which it holds for the length of one test. The file dialog is built but
 * not run, so its child widgets can be read directly; the message box is modal, so timers must
 * read and close it. The last test works without the fixture and covers a folder that holds no
 * translation.
 */
#include "framework/core/AfxMsg.h"
#include "framework/core/AfxRes.h"
#include "framework/ui/dialog/CQtFileDialog.h"
#include "framework/ui/main/AfxToolkitTranslation.h"
#include "framework/ui/main/CQtUserInterface.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/TestTimeLimit.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{

// A Korean user's environment, in place before Qt reads the locale.
void BeKoreanUser()
{
    ::setenv("LANG", "ko_KR.UTF-8", 1);
    // LC_ALL and LC_MESSAGES take precedence over LANG, and LANGUAGE can name other languages, so
    // a value left over from the developer's shell could hide the Korean setting.
    for (const char* pszName : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        ::unsetenv(pszName);
    TestApplication();
}

class ToolkitTranslationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        BeKoreanUser();
        m_pTranslation = AfxInstallToolkitTranslation();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // an installed translator.
        ASSERT_NE(m_pTranslation, nullptr)
            << "no Qt translation for " << qPrintable(QLocale().name());
    }

    // Destroying a QTranslator also removes it from the application, so the Korean texts end with
    // each test and cannot reach the one that expects English.
    std::unique_ptr<QTranslator> m_pTranslation;
};

// The search is recursive and returns the raw texts, with the ampersand of a mnemonic still in
// them, as in "File &name:".
QStringList LabelTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* pLabel : widget.findChildren<QLabel*>())
        texts << pLabel->text();
    return texts;
}

TEST_F(ToolkitTranslationTest, FileDialogHasKoreanStockTextsAndItsOwnTitleAndFilter)
{
    struct Case
    {
        CFileDialogRequest::Kind eKind;
        const char* pszTitle;
        QDialogButtonBox::StandardButton eAccept;
    };
    for (const Case& c :
         {Case{CFileDialogRequest::Kind::Open, "Open", QDialogButtonBox::Open},
          Case{CFileDialogRequest::Kind::SaveAs, "Save As", QDialogButtonBox::Save}})
    {
        SCOPED_TRACE(c.pszTitle);
        CFileDialogRequest request{c.eKind, c.pszTitle, "All Files (*.*)", ""};
        CQtFileDialog dialog(request, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.pszTitle));
        auto* pButtons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(pButtons, nullptr);
        ASSERT_NE(pButtons->button(QDialogButtonBox::Cancel), nullptr);
        EXPECT_EQ(pButtons->button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("취소"));
        ASSERT_NE(pButtons->button(c.eAccept), nullptr);
        // For the Open case the title and Qt's English button text are both "Open", so a button
        // that differs from the title has been translated.
        EXPECT_NE(pButtons->button(c.eAccept)->text(), QString::fromUtf8(c.pszTitle));
        const QStringList labels = LabelTexts(dialog);
        EXPECT_FALSE(labels.contains(QStringLiteral("Look in:"))) << qPrintable(labels.join('|'));
        EXPECT_FALSE(labels.contains(QStringLiteral("File &name:")))
            << qPrintable(labels.join('|'));
        EXPECT_TRUE(labels.contains(QString::fromUtf8("다음에서 찾기:")))
            << qPrintable(labels.join('|'));
        // The items of every combo box are pooled, because the dialog uses one for folders as well
        // as one for the filters, and the test need not know which is which.
        QStringList filters;
        for (const QComboBox* pBox : dialog.findChildren<QComboBox*>())
            for (int i = 0; i < pBox->count(); ++i)
                filters << pBox->itemText(i);
        EXPECT_TRUE(filters.contains(QStringLiteral("All Files (*.*)")))
            << qPrintable(filters.join('|'));
    }
}

TEST_F(ToolkitTranslationTest, FrameworkMessageKeepsItsTextWithKoreanButton)
{
    CQtUserInterface ui;
    QString strText, strTitle, strButton;
    // The answers below run only while this test's strings exist.
    QObject context;
    // MessageBox blocks until it is answered, so the timer is started first and fires from the
    // box's own event loop.
    QTimer::singleShot(0, &context,
                       [&]
                       {
                           auto* pBox =
                               qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                           if (pBox == nullptr)
                               return;
                           strText = pBox->text();
                           strTitle = pBox->windowTitle();
                           if (QAbstractButton* pOk = pBox->button(QMessageBox::Ok))
                           {
                               // The text is read before the click, which ends the box.
                               strButton = pOk->text();
                               pOk->click();
                           }
                       });
    // If the first timer found no message box, this one closes whatever is modal at the deadline,
    // so the test fails on its empty strings instead of hanging.
    QTimer::singleShot(TestTimeLimit::LeftMs(), &context,
                       []
                       {
                           if (QWidget* pBox = QApplication::activeModalWidget())
                               pBox->close();
                       });
    EXPECT_EQ(ui.MessageBox("Unexpected file format.", "Dolmi", MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(strText, QStringLiteral("Unexpected file format."));
    EXPECT_EQ(strTitle, QStringLiteral("Dolmi"));
    EXPECT_EQ(strButton, QString::fromUtf8("확인"));
}

TEST(ToolkitTranslation, FolderWithoutTheLanguageLeavesQtEnglish)
{
    BeKoreanUser();
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_EQ(AfxInstallToolkitTranslation(empty.path()), nullptr);
    // Made after the call, so that its text would reveal a translator installed in spite of the
    // null result.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

} // namespace
