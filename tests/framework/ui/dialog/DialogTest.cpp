// The dialog base on a template of the tests' own: how statics show their
// ampersands, where the focus starts and where mnemonics lead, and that
// every button's identifier is a command of the dialog's message map. The
// same resources hold strings for the limits of tool tips.

#include "framework/core/AfxRes.h"
#include "framework/resource/AfxResource.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/dialog/CDialog.h"
#include "framework/ui/frame/CControlBar.h"
#include "tests/support/ModalDialogRunner.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/TestTimeLimit.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>

namespace
{

constexpr UINT IDD_TEST = 200;
constexpr UINT IDC_PUSH = 10;

// A dialog that counts the Push button's command.
class CPushDialog : public CDialog
{
public:
    CPushDialog() : CDialog(IDD_TEST) {}
    void OnPush() { ++m_nPushes; }
    int m_nPushes = 0;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPushDialog, CDialog)
ON_COMMAND(IDC_PUSH, &CPushDialog::OnPush)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TestApplication();
        QFile file(TEST_DIALOGS_RES);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << TEST_DIALOGS_RES;
        s_image = file.readAll();
    }
    void SetUp() override
    {
        ASSERT_TRUE(AfxSetResourceImage(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(s_image.constData()),
            static_cast<std::size_t>(s_image.size()))));
    }
    void TearDown() override { AfxResetResourceImage(); }

    static QPushButton* Button(QDialog& box, const char* pszText)
    {
        for (QPushButton* pButton : box.findChildren<QPushButton*>())
        {
            if (pButton->text() == QLatin1String(pszText))
                return pButton;
        }
        ADD_FAILURE() << "no button " << pszText;
        return nullptr;
    }
    static bool FocusComesTo(QWidget* pWidget)
    {
        return QTest::qWaitFor([&] { return QApplication::focusWidget() == pWidget; },
                               TestTimeLimit::LeftMs());
    }

    static inline QByteArray s_image;
};

TEST_F(DialogTest, StaticsShowAmpersandsAsTheirStylesSay)
{
    CPushDialog dlg;
    RunBox(dlg,
           [&](QDialog& box)
           {
               EXPECT_EQ(box.windowTitle(), QString("Test & Box"));
               EXPECT_EQ(box.font().pointSize(), 10);
               QList<QLabel*> labels = box.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
               ASSERT_EQ(labels.size(), 3);

               // SS_NOPREFIX: shown as written, no mnemonic.
               EXPECT_EQ(labels[0]->text(), QString("A&&B &Name"));
               EXPECT_EQ(labels[0]->textFormat(), Qt::PlainText);
               EXPECT_EQ(labels[0]->buddy(), nullptr);

               // Without it, "&" marks the mnemonic of the next tab stop.
               EXPECT_EQ(labels[1]->text(), QString("&Label"));
               EXPECT_EQ(labels[1]->buddy(), Button(box, "&Push"));

               // No tab stop follows: the prefix characters are only removed.
               EXPECT_EQ(labels[2]->text(), QString("Last one & only"));
               EXPECT_TRUE(labels[2]->alignment().testFlag(Qt::AlignHCenter));
               Button(box, "Cancel")->click();
           });
}

TEST_F(DialogTest, FocusStartsAtTheFirstTabStopAndMnemonicsMoveIt)
{
    CPushDialog dlg;
    INT_PTR nResult = RunBox(dlg,
                             [&](QDialog& box)
                             {
                                 QPushButton* pOK = Button(box, "OK");
                                 QPushButton* pPush = Button(box, "&Push");
                                 EXPECT_TRUE(FocusComesTo(pOK));
                                 EXPECT_FALSE(Button(box, "Off")->isEnabled());

                                 // Alt+L: the label's mnemonic goes to the button after it.
                                 QTest::keyClick(box.windowHandle(), Qt::Key_L, Qt::AltModifier);
                                 EXPECT_TRUE(FocusComesTo(pPush));
                                 // Tab skips the disabled button and wraps to OK.
                                 QTest::keyClick(box.windowHandle(), Qt::Key_Tab);
                                 EXPECT_TRUE(FocusComesTo(pOK));
                                 QTest::keyClick(box.windowHandle(), Qt::Key_Tab);
                                 EXPECT_TRUE(FocusComesTo(Button(box, "Cancel")));

                                 // Enter presses the focused button.
                                 QTest::keyClick(box.windowHandle(), Qt::Key_Return);
                             });
    EXPECT_EQ(nResult, IDCANCEL);
}

TEST_F(DialogTest, ButtonsSendTheirIdentifiersAsCommands)
{
    CPushDialog dlg;
    INT_PTR nResult =
        RunBox(dlg,
               [&](QDialog& box)
               {
                   QPushButton* pPush = Button(box, "&Push");
                   QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                     pPush->geometry().center());
                   QTest::keyClick(box.windowHandle(), Qt::Key_P, Qt::AltModifier);
                   // The mnemonic presses the button visibly, then clicks it.
                   EXPECT_TRUE(
                       QTest::qWaitFor([&] { return dlg.m_nPushes == 2; }, TestTimeLimit::LeftMs()))
                       << dlg.m_nPushes << " pushes";
                   EXPECT_TRUE(box.isVisible()) << "a command without OnOK/OnCancel ends nothing";
                   // The default button is still OK once the focus has left Push.
                   Button(box, "OK")->setFocus();
                   QTest::keyClick(box.windowHandle(), Qt::Key_Return);
               });
    EXPECT_EQ(nResult, IDOK);
}

TEST_F(DialogTest, WithoutAMainWindowTheBoxIsCentredOnTheScreen)
{
    CPushDialog dlg;
    RunBox(dlg,
           [&](QDialog& box)
           {
               EXPECT_EQ(box.parentWidget(), nullptr);
               QRect rcScreen = box.screen()->availableGeometry();
               QPoint offset = box.frameGeometry().center() - rcScreen.center();
               EXPECT_LE(std::abs(offset.x()), 1);
               EXPECT_LE(std::abs(offset.y()), 1);
               QTest::keyClick(box.windowHandle(), Qt::Key_Escape);
           });
}

} // namespace

// A tip is cut at 79 characters and its string at 255, both counted as
// characters, not bytes: a Korean syllable takes three bytes.
TEST_F(DialogTest, ToolTipLimitsCountCharacters)
{
    const auto repeat = [](const std::string& str, int n)
    {
        std::string strOut;
        for (int i = 0; i < n; ++i)
            strOut += str;
        return strOut;
    };
    const struct
    {
        UINT nID;
        std::string strTip;
    } cases[] = {
        {300, repeat("점", 79)},
        {301, "가나다라"},
    };
    for (const auto& c : cases)
    {
        std::string strTip;
        ASSERT_TRUE(AfxLoadToolTipText(c.nID, strTip)) << c.nID;
        EXPECT_EQ(strTip, c.strTip) << c.nID;
    }
}
