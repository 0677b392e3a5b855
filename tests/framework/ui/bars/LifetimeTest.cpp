// A frame's widgets go some time after the frame and its bars (the event loop
// deletes them): until then their signals, events and timers must reach
// nothing of the objects that are gone. Under AddressSanitizer a slot or a
// timer that still reaches a bar is a use after free.
#include "tests/framework/ui/bars/CBarsTestFrame.h"

#include "framework/ui/bars/CFlyByPrompt.h"
#include "framework/ui/bars/CToolBarStrip.h"
#include "framework/ui/frame/CMiniDockFrameWnd.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace
{
// What a pointer left behind on the tool bar before the frame went.
enum class Pointer
{
    Resting, // the prompt's wait timer runs
    Pressed, // a prompt shows
};

class LifetimeTest : public BarsTest, public ::testing::WithParamInterface<Pointer>
{
};
} // namespace

TEST_P(LifetimeTest, WidgetsOfADestroyedFrameReachNothingOfIt)
{
    QPointer<QMainWindow> pMain = MainWindow();
    QPointer<QStatusBar> pStatusBar = pMain->findChild<QStatusBar*>();
    QPointer<QToolBar> pToolBar = pMain->findChild<QToolBar*>();
    // The strip is no meta-object class of its own: find it by its C++ class.
    QPointer<CToolBarStrip> pStrip;
    for (QWidget* pChild : pMain->findChildren<QWidget*>())
    {
        if (auto* pFound = dynamic_cast<CToolBarStrip*>(pChild))
            pStrip = pFound;
    }
    ASSERT_TRUE(pStatusBar && pToolBar && pStrip);
    std::vector<QPointer<QMenu>> menus;
    std::vector<QPointer<QAction>> actions;
    for (QAction* pTop : pMain->menuBar()->actions())
    {
        actions.emplace_back(pTop);
        if (QMenu* pMenu = pTop->menu())
        {
            menus.emplace_back(pMenu);
            for (QAction* pItem : pMenu->actions())
                actions.emplace_back(pItem);
        }
    }
    ASSERT_FALSE(menus.empty());

    const int nCut = ToolBar().CommandToIndex(ID_EDIT_CUT);
    MoveTo(nCut);
    if (GetParam() == Pointer::Pressed)
    {
        Press(nCut);
        ASSERT_EQ(MessagePane(), strCutPrompt);
    }

    m_pFrame->DestroyWindow(); // the frame and its bars are deleted now
    m_pFrame = nullptr;
    // The widgets are not: otherwise nothing below would be tried.
    ASSERT_TRUE(pMain && pStatusBar && pToolBar && pStrip);

    // Timers that the bars started.
    SpinWithoutDeleting(3 * CFlyByPrompt::nWaitMs);
    EXPECT_FALSE(pStrip->GetFlyBy().GetShownPrompt());

    // The status bar's own messages went to the message pane; now they stay.
    pStatusBar->showMessage(QStringLiteral("probe"));
    EXPECT_EQ(pStatusBar->currentMessage(), QStringLiteral("probe"));

    // The tool bar's signals and a drag's end, and the strip's mouse events.
    emit pToolBar->orientationChanged(Qt::Vertical);
    emit pToolBar->topLevelChanged(true);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pToolBar, &release);
    QTest::mouseMove(pStrip, pStrip->rect().center());
    QTest::mouseClick(pStrip, Qt::LeftButton, {}, pStrip->rect().center());

    // The menus: opening, hovering, closing, and every item chosen.
    for (const QPointer<QMenu>& pMenu : menus)
    {
        ASSERT_TRUE(pMenu);
        emit pMenu->aboutToShow();
        if (!pMenu->actions().isEmpty())
            emit pMenu->hovered(pMenu->actions().front());
        emit pMenu->aboutToHide();
    }
    for (const QPointer<QAction>& pAction : actions)
    {
        if (pAction && !pAction->menu())
            pAction->trigger();
    }
    SpinWithoutDeleting(3 * CFlyByPrompt::nWaitMs);
    // No command reached the application either.
    EXPECT_TRUE(TheBarsTestApp().m_commands.empty());
}

INSTANTIATE_TEST_SUITE_P(Pointers, LifetimeTest,
                         ::testing::Values(Pointer::Resting, Pointer::Pressed),
                         [](const auto& caseInfo)
                         { return caseInfo.param == Pointer::Resting ? "Resting" : "Pressed"; });

TEST_F(BarsTest, SmallFrameOfADestroyedFloatingBarReachesNothingOfIt)
{
    const QPoint pt = MainWindow()->mapToGlobal(QPoint(200, 200));
    m_pFrame->FloatControlBar(&ToolBar(), CPoint(pt.x(), pt.y()));
    ASSERT_TRUE(ToolBar().IsFloating());
    CMiniDockFrameWnd* pDockFrame = ToolBar().GetDockFrame();
    ASSERT_NE(pDockFrame, nullptr);
    QPointer<QWidget> pDockWidget = AfxGetWidget(*pDockFrame);
    ASSERT_TRUE(pDockWidget);
    std::vector<QPointer<QToolButton>> buttons;
    for (QToolButton* pButton : pDockWidget->findChildren<QToolButton*>())
        buttons.emplace_back(pButton);
    ASSERT_FALSE(buttons.empty()) << "the small frame has no close box";

    m_pFrame->DestroyWindow(); // the frame, its bars and the small frame go now
    m_pFrame = nullptr;
    ASSERT_TRUE(pDockWidget);

    for (const QPointer<QToolButton>& pButton : buttons)
    {
        ASSERT_TRUE(pButton);
        pButton->click(); // the close box hid the bar while it lived
    }
    SpinWithoutDeleting(100);
    EXPECT_TRUE(TheBarsTestApp().m_commands.empty());
}

// A bar's window can go while the bar lives on (a frame's bars, until the
// frame deletes itself): the signals of its widget, until the event loop
// deletes it, reach nothing of the bar.
TEST_F(BarsTest, WidgetsOfADestroyedBarReachNothingOfTheBar)
{
    QPointer<QStatusBar> pStatusBar = MainWindow()->findChild<QStatusBar*>();
    QPointer<QToolBar> pToolBar = MainWindow()->findChild<QToolBar*>();
    ASSERT_TRUE(pStatusBar && pToolBar);
    const std::string strPane = MessagePane();

    ASSERT_TRUE(StatusBar().DestroyWindow());
    ASSERT_TRUE(ToolBar().DestroyWindow());
    ASSERT_TRUE(pStatusBar && pToolBar) << "the widgets went at once: nothing below is tried";

    // While the bar lived, it moved such messages to its message pane.
    pStatusBar->showMessage(QStringLiteral("probe"));
    EXPECT_EQ(pStatusBar->currentMessage(), QStringLiteral("probe"));
    EXPECT_EQ(MessagePane(), strPane);
    emit pToolBar->orientationChanged(Qt::Vertical);
    emit pToolBar->topLevelChanged(true); // its receiver waits for the event loop
    QCoreApplication::processEvents();
    ASSERT_TRUE(pToolBar);
    EXPECT_FALSE(ToolBar().IsFloating());
    EXPECT_TRUE(TheBarsTestApp().m_commands.empty());
}
