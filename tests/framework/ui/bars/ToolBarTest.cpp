#include "tests/framework/ui/bars/CBarsTestFrame.h"

#include "framework/ui/bars/CToolBarStyle.h"
#include "tests/support/TestTimeLimit.h"

#include <QHelpEvent>
#include <QToolBar>
#include <QToolTip>

namespace
{
struct ButtonCase
{
    UINT nID;
    bool bEnabled;
};

// The tool bar's items in order, separators as 0, and the state each button
// has from the first show: only commands with a handler are enabled.
const ButtonCase buttons[] = {
    {ID_FILE_NEW, true},    {ID_FILE_OPEN, true},  {ID_FILE_SAVE, true},   {0, false},
    {ID_EDIT_CUT, false},   {ID_EDIT_COPY, false}, {ID_EDIT_PASTE, false}, {0, false},
    {ID_FILE_PRINT, false}, {ID_APP_ABOUT, true},
};

bool IsEnabled(const CToolBar& bar, int nIndex)
{
    return (bar.GetButtonStyle(nIndex) & TBBS_DISABLED) == 0;
}

CRect ItemRect(const CToolBar& bar, int nIndex)
{
    CRect rc;
    bar.GetItemRect(nIndex, &rc);
    return rc;
}
} // namespace

TEST_F(BarsTest, ButtonsComeFromToolBarResourceWithStateOfFirstShow)
{
    // No idle pass has run yet: the initial update alone set the states.
    ASSERT_EQ(ToolBar().GetCount(), 10);
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(ToolBar().GetItemID(i), buttons[i].nID);
        if (buttons[i].nID == 0)
            EXPECT_NE(ToolBar().GetButtonStyle(i) & TBBS_SEPARATOR, 0u);
        else
            EXPECT_EQ(IsEnabled(ToolBar(), i), buttons[i].bEnabled);
    }
}

TEST_F(BarsTest, ButtonsAre23By22AndSeparators6Wide)
{
    EXPECT_EQ(ToolBar().GetImageSize(), CRect(0, 0, 16, 15));
    int x = ItemRect(ToolBar(), 0).left;
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        CRect rc = ItemRect(ToolBar(), i);
        EXPECT_EQ(rc.left, x); // side by side, no gaps
        EXPECT_EQ(rc.Width(), buttons[i].nID == 0 ? 6 : 23);
        EXPECT_EQ(rc.Height(), 22);
        x = rc.right;
    }
}

TEST_F(BarsTest, ButtonStateFollowsUpdateOnIdlePass)
{
    const int nNew = ToolBar().CommandToIndex(ID_FILE_NEW);
    TheBarsTestApp().m_bNewEnabled = false;
    IdlePass();
    EXPECT_FALSE(IsEnabled(ToolBar(), nNew));
    TheBarsTestApp().m_bNewEnabled = true;
    IdlePass();
    EXPECT_TRUE(IsEnabled(ToolBar(), nNew));
}

TEST_F(BarsTest, ClickSendsCommandToFrame)
{
    const int nAbout = ToolBar().CommandToIndex(ID_APP_ABOUT);
    MoveTo(nAbout);
    Press(nAbout);
    Release(nAbout);
    EXPECT_EQ(TheBarsTestApp().m_commands, std::vector<UINT>{ID_APP_ABOUT});
}

TEST_F(BarsTest, ClickOnDisabledButtonSendsNothing)
{
    const int nCut = ToolBar().CommandToIndex(ID_EDIT_CUT);
    MoveTo(nCut);
    Press(nCut);
    Release(nCut);
    EXPECT_TRUE(TheBarsTestApp().m_commands.empty());
}

TEST_F(BarsTest, ClickUpdatesFirstAndDropsCommandThatBecameDisabled)
{
    // The button still shows enabled: no idle pass ran since the change.
    const int nNew = ToolBar().CommandToIndex(ID_FILE_NEW);
    TheBarsTestApp().m_bNewEnabled = false;
    ASSERT_TRUE(IsEnabled(ToolBar(), nNew));
    MoveTo(nNew);
    Press(nNew);
    Release(nNew);
    EXPECT_TRUE(TheBarsTestApp().m_commands.empty());
    EXPECT_FALSE(IsEnabled(ToolBar(), nNew));
}

TEST_F(BarsTest, PressAndReleaseOnDifferentButtonsSendsNothing)
{
    const int nNew = ToolBar().CommandToIndex(ID_FILE_NEW);
    const int nOpen = ToolBar().CommandToIndex(ID_FILE_OPEN);
    MoveTo(nNew);
    Press(nNew);
    MoveTo(nOpen);
    Release(nOpen);
    EXPECT_TRUE(TheBarsTestApp().m_commands.empty());
}

// The New picture is a white sheet on the light gray of the button face:
// the white becomes the palette's highlight colour, and the face shows what
// the bar is painted with in that row, also where the palette's button
// colour differs from the bar's (dark palettes), so that no square of
// another colour stands behind the image.
TEST_F(BarsTest, ImagesTakeThePaletteAndShowTheBarThroughTheirFace)
{
    struct PaletteCase
    {
        const char* szName;
        QColor window;
        QColor button;
        QColor light;
    };
    const PaletteCase cases[] = {
        {"light", QColor(239, 239, 239), QColor(239, 239, 239), QColor(255, 255, 255)},
        {"dark", QColor(45, 45, 48), QColor(80, 80, 84), QColor(120, 120, 124)},
        {"dark, button lighter than the bar", QColor(20, 20, 20), QColor(200, 200, 200),
         QColor(250, 20, 200)},
    };
    for (const PaletteCase& c : cases)
    {
        SCOPED_TRACE(c.szName);
        QPalette pal = ToolBarWidget()->palette();
        pal.setColor(QPalette::Window, c.window);
        pal.setColor(QPalette::Button, c.button);
        pal.setColor(QPalette::Light, c.light);
        ToolBarWidget()->setPalette(pal);
        for (QWidget* pChild : ToolBarWidget()->findChildren<QWidget*>())
            pChild->setPalette(pal);
        QImage image = ToolBarWidget()->grab().toImage();
        CRect rc = ItemRect(ToolBar(), ToolBar().CommandToIndex(ID_FILE_NEW));
        // The image sits in the middle of its button: 16 x 15 inside 23 x 22;
        // the points checked lie inside areas of one colour, in case of a
        // pixel of rounding in the placement.
        QPoint ptImage(rc.left + (rc.Width() - 16) / 2, rc.top + (rc.Height() - 15) / 2);
        const QPoint ptFace = ptImage + QPoint(1, 7);
        // The bar in the same row, past the last button.
        const QPoint ptBar(ItemRect(ToolBar(), ToolBar().GetCount() - 1).right + 8, ptFace.y());
        ASSERT_LT(ptBar.x(), image.width());
        EXPECT_EQ(image.pixelColor(ptFace), image.pixelColor(ptBar));
        if (c.button != c.window)
        {
            EXPECT_NE(image.pixelColor(ptFace), c.button) << "a square of the button colour";
        }
        EXPECT_EQ(image.pixelColor(ptImage + QPoint(6, 7)), c.light);
    }
}

TEST_F(BarsTest, GripperSitsAtLeadingEdgeOfDockedBar)
{
    // Horizontal: the buttons start after the gripper, at the top.
    CRect rc = ItemRect(ToolBar(), 0);
    EXPECT_GE(rc.left, CToolBarStyle::cxGripperArea);
    EXPECT_LT(rc.top, CToolBarStyle::cxGripperArea);
}

// Tool tips, given as help events at a button (as Qt gives them after the
// pointer rests on it).
class ToolTipTest : public BarsTest
{
protected:
    void AskForTip(int nIndex)
    {
        QToolTip::hideText();
        QPoint pt = ItemCentre(nIndex);
        QWidget* pTarget = WidgetAt(pt);
        QPoint ptTarget = pTarget->mapFrom(ToolBarWidget(), pt);
        QHelpEvent event(QEvent::ToolTip, ptTarget, pTarget->mapToGlobal(ptTarget));
        QApplication::sendEvent(pTarget, &event);
    }
};

TEST_F(ToolTipTest, TipIsTextAfterFirstLineFeed)
{
    struct TipCase
    {
        UINT nID;
        const char* pszTip;
    };
    const TipCase cases[] = {
        {ID_APP_ABOUT, "정보"},
        {ID_FILE_NEW, "새로 만들기"},
        {ID_EDIT_CUT, "잘라내기"}, // disabled buttons have tips too
        {ID_EDIT_PASTE, "붙여넣기"},
    };
    for (const TipCase& tipCase : cases)
    {
        SCOPED_TRACE(tipCase.pszTip);
        AskForTip(ToolBar().CommandToIndex(tipCase.nID));
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text().toStdString(), tipCase.pszTip);
    }
}

TEST_F(ToolTipTest, CommandWithoutStringHasNoTip)
{
    AskForTip(ToolBar().CommandToIndex(ID_FILE_PRINT));
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(ToolTipTest, RestingPointerShowsTip)
{
    MoveTo(ToolBar().CommandToIndex(ID_APP_ABOUT));
    EXPECT_SOON(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), "정보");
}

TEST(ToolTipText, ComesFromCommandString)
{
    // The About prompt string holds a tip; a missing string gives none.
    std::string strTip;
    ASSERT_TRUE(AfxLoadToolTipText(ID_APP_ABOUT, strTip));
    EXPECT_EQ(strTip, "정보");
    EXPECT_FALSE(AfxLoadToolTipText(ID_FILE_PRINT, strTip));
}

// Fly-by prompts in the message pane.
TEST_F(BarsTest, PromptShowsAfterPointerRests)
{
    MoveTo(ToolBar().CommandToIndex(ID_APP_ABOUT));
    EXPECT_EQ(MessagePane(), strIdle); // not before the pointer has rested
    EXPECT_SOON_EQ(MessagePane(), strAboutPrompt);
}

TEST_F(BarsTest, PromptOfCommandWithoutStringIsEmpty)
{
    MoveTo(ToolBar().CommandToIndex(ID_FILE_PRINT));
    EXPECT_SOON_EQ(MessagePane(), std::string());
}

TEST_F(BarsTest, PromptFollowsPointerAtOnceAndEndsBetweenButtons)
{
    MoveTo(ToolBar().CommandToIndex(ID_APP_ABOUT));
    EXPECT_SOON_EQ(MessagePane(), strAboutPrompt);
    // To a disabled button: its prompt, without waiting.
    MoveTo(ToolBar().CommandToIndex(ID_EDIT_CUT));
    EXPECT_EQ(MessagePane(), strCutPrompt);
    // Onto a separator, still over the bar: the idle text at once.
    MoveTo(3);
    EXPECT_EQ(MessagePane(), strIdle);
}

TEST_F(BarsTest, PromptEndsAtOnceOnPartsOfBarWithoutButtons)
{
    CRect rcLast = ItemRect(ToolBar(), ToolBar().GetCount() - 1);
    const int yMiddle = ItemCentre(0).y();
    struct Spot
    {
        const char* pszWhere;
        QPoint pt; // in the bar's coordinates
    };
    const Spot spots[] = {
        {"the gripper", QPoint(CToolBarStyle::cxGripperArea / 2, yMiddle)},
        {"the empty part after the buttons", QPoint(rcLast.right + 20, yMiddle)},
        {"a separator", ItemCentre(3)},
    };
    ASSERT_GT(ToolBarWidget()->width(), rcLast.right + 20);
    for (const Spot& spot : spots)
    {
        SCOPED_TRACE(spot.pszWhere);
        MoveTo(ToolBar().CommandToIndex(ID_FILE_NEW));
        EXPECT_SOON_EQ(MessagePane(), strNewPrompt);
        MoveToBar(spot.pt);
        // Without waiting for the check timer.
        EXPECT_EQ(MessagePane(), strIdle);
    }
}

TEST_F(BarsTest, PressShowsPromptAtOnceAndReleaseEndsIt)
{
    const int nCut = ToolBar().CommandToIndex(ID_EDIT_CUT);
    MoveTo(nCut);
    Press(nCut);
    EXPECT_EQ(MessagePane(), strCutPrompt);
    Release(nCut);
    EXPECT_EQ(MessagePane(), strIdle);
}

TEST_F(BarsTest, LeavingBarBringsIdleTextBack)
{
    MoveTo(ToolBar().CommandToIndex(ID_FILE_NEW));
    EXPECT_SOON_EQ(MessagePane(), strNewPrompt);
    QWidget* pMain = MainWindow();
    QTest::mouseMove(pMain, QPoint(pMain->width() / 2, pMain->height() / 2));
    EXPECT_SOON_EQ(MessagePane(), strIdle);
}

TEST_F(BarsTest, InactiveFrameEndsPrompt)
{
    MoveTo(ToolBar().CommandToIndex(ID_FILE_NEW));
    EXPECT_SOON_EQ(MessagePane(), strNewPrompt);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, TestTimeLimit::LeftMs()));
    EXPECT_SOON_EQ(MessagePane(), strIdle);
}

TEST_F(BarsTest, MouseGrabOfAnotherWidgetEndsPrompt)
{
    MoveTo(ToolBar().CommandToIndex(ID_FILE_NEW));
    EXPECT_SOON_EQ(MessagePane(), strNewPrompt);
    QWidget* pCentral = new QWidget(MainWindow());
    pCentral->show();
    pCentral->grabMouse();
    EXPECT_SOON_EQ(MessagePane(), strIdle);
    pCentral->releaseMouse();
    delete pCentral;
}
