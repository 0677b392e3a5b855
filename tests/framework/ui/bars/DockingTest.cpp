/*
 * Checks how the tool bar docks on the four sides, floats in a small frame, wraps into rows, and
 * hides and returns. Each test starts with the bar docked by the fixture, changes its place
 * through the frame's calls or simulated mouse input, then compares the framework's state (dock
 * bar ID, style, item rectangles) with the Qt widgets. Drags that go through Qt's own tool-bar
 * handling can take effect after the release, so their results are awaited with EXPECT_SOON.
 */
#include "tests/framework/ui/bars/CBarsTestFrame.h"

#include "framework/ui/bars/CToolBarStyle.h"
#include "framework/ui/frame/CMiniDockFrameWnd.h"

#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace
{
CRect ItemRect(const CToolBar& bar, int nIndex)
{
    CRect rc;
    bar.GetItemRect(nIndex, &rc);
    return rc;
}

QPoint Centre(const CRect& rc)
{
    return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

// One docking side with what must follow from it: the Qt area, the single alignment bit left in
// the bar's style, and whether the buttons form a column.
struct SideCase
{
    UINT nDockBarID;
    Qt::ToolBarArea area;
    UINT dwAlign;
    bool bVertical;
};

const SideCase sides[] = {
    {AFX_IDW_DOCKBAR_TOP, Qt::TopToolBarArea, CBRS_ALIGN_TOP, false},
    {AFX_IDW_DOCKBAR_BOTTOM, Qt::BottomToolBarArea, CBRS_ALIGN_BOTTOM, false},
    {AFX_IDW_DOCKBAR_LEFT, Qt::LeftToolBarArea, CBRS_ALIGN_LEFT, true},
    {AFX_IDW_DOCKBAR_RIGHT, Qt::RightToolBarArea, CBRS_ALIGN_RIGHT, true},
};
} // namespace

// Adds floating, gripper drags and a check of the View item to the fixture. The drag helpers need
// a docked bar at the start, because they map its points into the main window.
class DockingTest : public BarsTest
{
protected:
    QWidget* DockFrameWidget() const
    {
        // Null when the bar has no small frame, so tests that need the widget float the bar first.
        CMiniDockFrameWnd* pDockFrame = ToolBar().GetDockFrame();
        return pDockFrame != nullptr ? AfxGetWidget(*pDockFrame) : nullptr;
    }
    bool ViewItemChecked()
    {
        // No real menu is opened: a one-item menu is sent through the frame's update routing, and
        // the check mark that the handler sets is read back by position.
        CMenu menu;
        menu.AppendMenu(MF_STRING, ID_VIEW_TOOLBAR, "도구 모음(&T)");
        CCmdUI state;
        state.m_pMenu = &menu;
        state.m_nID = ID_VIEW_TOOLBAR;
        state.m_nIndex = 0;
        state.m_nIndexMax = 1;
        state.DoUpdate(m_pFrame, AfxAutoDisable::Yes);
        return (menu.GetMenuState(0, MF_BYPOSITION) & MF_CHECKED) != 0;
    }
    void Float()
    {
        // The small frame is a window of its own and is placed in screen coordinates.
        QPoint pt = MainWindow()->mapToGlobal(QPoint(200, 200));
        m_pFrame->FloatControlBar(&ToolBar(), CPoint(pt.x(), pt.y()));
        ASSERT_TRUE(ToolBar().IsFloating());
        ASSERT_NE(DockFrameWidget(), nullptr);
    }
    // Drags the tool bar by its gripper to ptTarget (in the main window) in
    // steps, as a hand moves, and lets go there.
    void DragGripperTo(QPoint ptTarget)
    {
        QWidget* pToolBar = ToolBarWidget();
        // This point is right for a horizontal bar, whose gripper is at the left; on a vertical
        // bar the gripper is at the top, and DragBarTo must be given the point instead.
        DragBarTo(QPoint(CToolBarStyle::cxGripperArea / 2, pToolBar->height() / 2), ptTarget);
    }
    // The same from ptBar, a point of the bar.
    void DragBarTo(QPoint ptBar, QPoint ptTarget)
    {
        QWidget* pToolBar = ToolBarWidget();
        // window() is asked again for each event, because the bar may leave the main window for a
        // small frame in the middle of the drag. Points are therefore kept in main-window
        // coordinates and mapped through the screen.
        QTest::mousePress(pToolBar->window(), Qt::LeftButton, {},
                          pToolBar->mapTo(pToolBar->window(), ptBar));
        QPoint ptStart = pToolBar->mapTo(MainWindow(), ptBar);
        for (int i = 1; i <= 10; ++i)
        {
            // Ten equal steps, the last exactly on the target: for a way of (200, 100), step 3 is
            // (60, 30) from the start. Step 0 is left out since the press was already there.
            QPoint pt = ptStart + (ptTarget - ptStart) * i / 10;
            QTest::mouseMove(pToolBar->window(),
                             pToolBar->window()->mapFromGlobal(MainWindow()->mapToGlobal(pt)));
        }
        // Taken after the last move, which may have changed the window that holds the bar.
        QWidget* pWindow = pToolBar->window();
        QTest::mouseRelease(pWindow, Qt::LeftButton, {},
                            pWindow->mapFromGlobal(MainWindow()->mapToGlobal(ptTarget)));
    }
};

TEST_F(DockingTest, DocksOnEachSideWithGripperAtLeadingEdge)
{
    for (const SideCase& side : sides)
    {
        SCOPED_TRACE(side.nDockBarID);
        m_pFrame->DockControlBar(&ToolBar(), side.nDockBarID);
        // Lets the new layout settle before item rectangles are read.
        QApplication::processEvents();
        auto* pToolBar = qobject_cast<QToolBar*>(ToolBarWidget());
        ASSERT_NE(pToolBar, nullptr);
        EXPECT_FALSE(ToolBar().IsFloating());
        EXPECT_EQ(ToolBar().GetDockBarID(), side.nDockBarID);
        EXPECT_EQ(MainWindow()->toolBarArea(pToolBar), side.area);
        // Masking with all the alignment bits also shows that the bit of the previous side was
        // cleared.
        EXPECT_EQ(ToolBar().GetBarStyle() & CBRS_ALIGN_ANY, side.dwAlign);
        CRect rc0 = ItemRect(ToolBar(), 0);
        CRect rc1 = ItemRect(ToolBar(), 1);
        if (side.bVertical)
        {
            // A column of buttons under the gripper.
            EXPECT_EQ(rc1.top, rc0.bottom);
            EXPECT_EQ(rc1.left, rc0.left);
            // The gripper takes room along the bar only: the first button starts below it, but is
            // not pushed to the right by it.
            EXPECT_GE(rc0.top, CToolBarStyle::cxGripperArea);
            EXPECT_LT(rc0.left, CToolBarStyle::cxGripperArea);
        }
        else
        {
            EXPECT_EQ(rc1.left, rc0.right);
            EXPECT_EQ(rc1.top, rc0.top);
            // The same for a row: room is kept to the left of the first button and none above it.
            EXPECT_GE(rc0.left, CToolBarStyle::cxGripperArea);
            EXPECT_LT(rc0.top, CToolBarStyle::cxGripperArea);
        }
        EXPECT_TRUE(ToolBarWidget()->isVisible());
    }
}

TEST_F(DockingTest, FloatsInSmallFrameWithoutGripper)
{
    Float();
    QWidget* pDockFrame = DockFrameWidget();
    EXPECT_TRUE(pDockFrame->isVisible());
    EXPECT_TRUE(pDockFrame->isWindow());
    EXPECT_TRUE(ToolBarWidget()->isVisible());
    EXPECT_EQ(ToolBarWidget()->window(), pDockFrame);
    // Zero means that no dock bar holds the bar.
    EXPECT_EQ(ToolBar().GetDockBarID(), 0u);
    EXPECT_NE(ToolBar().GetBarStyle() & CBRS_FLOATING, 0u);
    // One row of buttons and no gripper before them.
    CRect rc0 = ItemRect(ToolBar(), 0);
    EXPECT_LT(rc0.left, CToolBarStyle::cxGripperArea);
    // Equal tops for items 0 and 9 mean that the row has not wrapped between them.
    EXPECT_EQ(ItemRect(ToolBar(), 9).top, rc0.top);
    // The caption is the bar's window text, which is empty.
    EXPECT_EQ(ToolBar().GetDockFrame()->GetCaption(), "");
}

TEST_F(DockingTest, SmallFrameWindowMenuEndsWithHide)
{
    Float();
    const CMenu& menu = ToolBar().GetDockFrame()->GetSystemMenu();
    ASSERT_GE(menu.GetMenuItemCount(), 1u);
    EXPECT_EQ(menu.GetMenuString(menu.GetMenuItemCount() - 1, MF_BYPOSITION), "&Hide");
    // GetMenuState returns -1 for a command that the menu does not have, so these items must be
    // absent, not merely greyed.
    for (UINT nID : std::initializer_list<UINT>{SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE})
        EXPECT_EQ(menu.GetMenuState(nID, MF_BYCOMMAND), static_cast<UINT>(-1)) << nID;
}

TEST_F(DockingTest, NarrowSmallFrameWrapsButtonsIntoRows)
{
    Float();
    CRect rcWide;
    ToolBar().GetWindowRect(&rcWide);
    // Room for about three buttons.
    ToolBar().CalcDynamicLayout(3 * 23 + 8, false);
    // The new width reaches the small frame and the button positions through this call.
    ToolBar().GetDockFrame()->RecalcLayout();
    CRect rcFirst = ItemRect(ToolBar(), 0);
    CRect rcLast = ItemRect(ToolBar(), 9);
    EXPECT_GT(rcLast.top, rcFirst.top);
    for (int i = 0; i < 10; ++i)
    {
        CRect rc = ItemRect(ToolBar(), i);
        // The limit is 3 * 23 + 8 = 77, in the bar's coordinates; no item may reach past it in any
        // row.
        EXPECT_LE(rc.right, 3 * 23 + 8) << i;
    }
    CRect rcNarrow;
    ToolBar().GetWindowRect(&rcNarrow);
    // Wrapping trades width for height, so both are compared with the single-row window.
    EXPECT_LT(rcNarrow.Width(), rcWide.Width());
    EXPECT_GT(rcNarrow.Height(), rcWide.Height());
}

TEST_F(DockingTest, ViewToggleHidesFloatingBarWithItsFrameAndBringsItBack)
{
    Float();
    // Kept to show that the small frame returns to its old place and is not floated anew.
    QPoint pos = DockFrameWidget()->pos();
    EXPECT_TRUE(ViewItemChecked());
    // The command is handled inside SendMessage, so the result is checked with no wait.
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(DockFrameWidget()->isVisible());
    EXPECT_FALSE(ToolBar().IsWindowVisible());
    EXPECT_FALSE(ViewItemChecked());
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(DockFrameWidget()->isVisible());
    EXPECT_TRUE(ToolBar().IsFloating());
    EXPECT_EQ(DockFrameWidget()->pos(), pos);
    EXPECT_TRUE(ViewItemChecked());
}

TEST_F(DockingTest, ViewToggleHidesDockedBarAndBringsItBackWhereItWas)
{
    // Left and not the top, where the bar starts: a bar that came back to its first place would
    // fail the check below.
    m_pFrame->DockControlBar(&ToolBar(), AFX_IDW_DOCKBAR_LEFT);
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(ToolBarWidget()->isVisible());
    EXPECT_FALSE(ViewItemChecked());
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(ToolBarWidget()->isVisible());
    EXPECT_EQ(ToolBar().GetDockBarID(), static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_TRUE(ViewItemChecked());
}

TEST_F(DockingTest, CloseBoxAndHideItemHideBar)
{
    for (bool bMenu : {false, true})
    {
        SCOPED_TRACE(bMenu);
        // The second pass floats a bar that already floats, after the first pass has shown it
        // again.
        Float();
        if (bMenu)
            ToolBar().GetDockFrame()->OnSysCommand(SC_CLOSE);
        else
        {
            // Takes the first tool button found in the small frame, so the close box has to be
            // that one.
            auto* pClose = DockFrameWidget()->findChild<QToolButton*>();
            ASSERT_NE(pClose, nullptr);
            QTest::mouseClick(pClose, Qt::LeftButton);
        }
        EXPECT_FALSE(DockFrameWidget()->isVisible());
        EXPECT_FALSE(ViewItemChecked());
        // Hiding must not have destroyed the small frame: showing the bar brings the frame back
        // too.
        m_pFrame->ShowControlBar(&ToolBar(), true, false);
        EXPECT_TRUE(DockFrameWidget()->isVisible());
    }
}

TEST_F(DockingTest, DoubleClickOnCaptionDocksWhereBarWasDocked)
{
    // The right side differs from the initial top, so docking there again proves that the last
    // side was remembered.
    m_pFrame->DockControlBar(&ToolBar(), AFX_IDW_DOCKBAR_RIGHT);
    Float();
    QWidget* pDockFrame = DockFrameWidget();
    // A quarter of the way across and 6 pixels down meets the caption, away from its right end.
    QWidget* pCaption = pDockFrame->childAt(QPoint(pDockFrame->width() / 4, 6));
    ASSERT_NE(pCaption, nullptr);
    QPoint pt(4, pCaption->height() / 2);
    // A real double click: press, release, then the double-click press.
    QTest::mousePress(pCaption, Qt::LeftButton, {}, pt);
    QTest::mouseRelease(pCaption, Qt::LeftButton, {}, pt);
    QTest::mouseDClick(pCaption, Qt::LeftButton, {}, pt);
    EXPECT_FALSE(ToolBar().IsFloating());
    EXPECT_EQ(ToolBar().GetDockBarID(), static_cast<UINT>(AFX_IDW_DOCKBAR_RIGHT));
    // The pointer was taken while the bar floated; the helper asks for the bar's present small
    // frame, which docking may change.
    EXPECT_FALSE(pDockFrame->isVisible());
    EXPECT_TRUE(ToolBarWidget()->isVisible());
}

TEST_F(DockingTest, DraggingCaptionToEdgeOfFrameDocksThere)
{
    Float();
    QWidget* pDockFrame = DockFrameWidget();
    QWidget* pCaption = pDockFrame->childAt(QPoint(pDockFrame->width() / 4, 6));
    ASSERT_NE(pCaption, nullptr);
    QPoint pt(4, pCaption->height() / 2);
    QTest::mousePress(pCaption, Qt::LeftButton, {}, pt);
    // Onto the main frame's left edge, half-way down.
    QPoint ptTarget = MainWindow()->mapToGlobal(QPoint(5, MainWindow()->height() / 2));
    // The target lies outside the caption, yet the caption gets the move and the release, as a
    // widget does while it holds the mouse after a press.
    QTest::mouseMove(pCaption, pCaption->mapFromGlobal(ptTarget));
    QTest::mouseRelease(pCaption, Qt::LeftButton, {}, pCaption->mapFromGlobal(ptTarget));
    EXPECT_FALSE(ToolBar().IsFloating());
    EXPECT_EQ(ToolBar().GetDockBarID(), static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
}

TEST_F(DockingTest, StatusBarIsNotDockable)
{
    // OnCreate enables docking for the tool bar only, so this request must leave the status bar at
    // the bottom.
    m_pFrame->DockControlBar(&StatusBar(), AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(StatusBar().GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_BOTTOM);
    EXPECT_EQ(static_cast<QWidget*>(MainWindow()->statusBar()), AfxGetWidget(StatusBar()));
}

TEST_F(DockingTest, DraggingGripperIntoViewFloatsBarInSmallFrame)
{
    // Down into the middle of the main frame.
    DragGripperTo(QPoint(MainWindow()->width() / 2, MainWindow()->height() / 2));
    EXPECT_SOON(ToolBar().IsFloating());
    EXPECT_TRUE(DockFrameWidget()->isVisible());
    EXPECT_EQ(ToolBarWidget()->window(), DockFrameWidget());
}

TEST_F(DockingTest, DraggingAnyPartThatIsNoButtonFloatsBar)
{
    struct Part
    {
        const char* pszWhat;
        QPoint ptBar;
    };
    // The points are measured once, with the bar at the top; they hold for each pass because the
    // loop docks the bar there again.
    const int yMiddle = Centre(ItemRect(ToolBar(), 0)).y();
    const CRect rcLast = ItemRect(ToolBar(), ToolBar().GetCount() - 1);
    const Part parts[] = {
        {"the gripper", QPoint(CToolBarStyle::cxGripperArea / 2, yMiddle)},
        {"a separator", QPoint(Centre(ItemRect(ToolBar(), 3)).x(), yMiddle)},
        {"the empty part after the buttons", QPoint(rcLast.right + 30, yMiddle)},
    };
    for (const Part& part : parts)
    {
        SCOPED_TRACE(part.pszWhat);
        m_pFrame->DockControlBar(&ToolBar(), AFX_IDW_DOCKBAR_TOP);
        ASSERT_FALSE(ToolBar().IsFloating());
        DragBarTo(part.ptBar, QPoint(MainWindow()->width() / 2, MainWindow()->height() / 2));
        EXPECT_SOON(ToolBar().IsFloating());
    }
}

TEST_F(DockingTest, PressOnButtonDoesNotDragBar)
{
    const int nNew = ToolBar().CommandToIndex(ID_FILE_NEW);
    const QPoint ptNew = Centre(ItemRect(ToolBar(), nNew));
    DragBarTo(QPoint(ptNew.x(), ptNew.y()),
              QPoint(MainWindow()->width() / 2, MainWindow()->height() / 2));
    // Runs whatever the drag may have queued; without it, a bar that floats late would pass as
    // docked.
    QApplication::processEvents();
    EXPECT_FALSE(ToolBar().IsFloating());
    EXPECT_EQ(ToolBar().GetDockBarID(), static_cast<UINT>(AFX_IDW_DOCKBAR_TOP));
}

TEST_F(DockingTest, DoubleClickDocksWhereQtsOwnDragDockedBarLast)
{
    struct Edge
    {
        const char* pszWhat;
        bool bRight;
        UINT nDockBarID;
    };
    const Edge edges[] = {{"left", false, AFX_IDW_DOCKBAR_LEFT},
                          {"right", true, AFX_IDW_DOCKBAR_RIGHT}};
    for (const Edge& edge : edges)
    {
        SCOPED_TRACE(edge.pszWhat);
        // Puts the top in as the last place docked by a call, so the final check can tell it from
        // the side reached by dragging.
        m_pFrame->DockControlBar(&ToolBar(), AFX_IDW_DOCKBAR_TOP);
        const int cx = MainWindow()->width();
        // Four pixels inside the chosen edge: in a window 640 wide, x is 4 or 636.
        DragGripperTo(QPoint(edge.bRight ? cx - 4 : 4, MainWindow()->height() / 2));
        EXPECT_SOON_EQ(ToolBar().GetDockBarID(), edge.nDockBarID);
        // Out of the side into the view by the gripper, now at the top end.
        QWidget* pToolBar = ToolBarWidget();
        // On a vertical bar the gripper lies across the top, so x is the middle of the width and y
        // half the gripper's depth.
        DragBarTo(QPoint(pToolBar->width() / 2, CToolBarStyle::cxGripperArea / 2),
                  QPoint(cx / 2, MainWindow()->height() / 2));
        EXPECT_SOON(ToolBar().IsFloating());
        // EXPECT_SOON lets the test go on after a failure; this stops it before the small frame is
        // used.
        ASSERT_TRUE(ToolBar().IsFloating());
        // Docks through the small frame without naming a side, so the side has to come from what
        // was remembered.
        ToolBar().GetDockFrame()->OnDockBar();
        EXPECT_FALSE(ToolBar().IsFloating());
        EXPECT_EQ(ToolBar().GetDockBarID(), edge.nDockBarID);
    }
}

TEST_F(DockingTest, DraggingRightBorderOfSmallFrameWrapsButtons)
{
    Float();
    QWidget* pDockFrame = DockFrameWidget();
    const int cxWide = pDockFrame->width();
    // That is 135 pixels less: a frame 300 wide is dragged to 165.
    const int cxNarrow = cxWide - 5 * 23 - 20; // room for five buttons fewer and then some
    QPoint ptBorder(pDockFrame->width() - 1, pDockFrame->height() / 2);
    QTest::mousePress(pDockFrame, Qt::LeftButton, {}, ptBorder);
    // The last pixel of a frame cx wide is cx - 1, which is where the pointer goes. From 300, the
    // moves stand for widths 290 down to 170, and the release below for 165.
    for (int cx = cxWide - 10; cx >= cxNarrow; cx -= 10)
        QTest::mouseMove(pDockFrame, QPoint(cx - 1, ptBorder.y()));
    QTest::mouseRelease(pDockFrame, Qt::LeftButton, {}, QPoint(cxNarrow - 1, ptBorder.y()));
    // Rows no wider than the frame, more than one button in a row.
    EXPECT_LE(pDockFrame->width(), cxNarrow);
    // The lower bound keeps the frame from passing by shrinking to a single column.
    EXPECT_GT(pDockFrame->width(), 2 * 23);
    CRect rc0 = ItemRect(ToolBar(), 0);
    CRect rc1 = ItemRect(ToolBar(), 1);
    EXPECT_EQ(rc1.top, rc0.top);
    EXPECT_GT(ItemRect(ToolBar(), 9).top, rc0.top);
}

TEST_F(DockingTest, DraggingGripperToLeftEdgeDocksThereVertically)
{
    // Down the frame and then onto its left edge.
    DragGripperTo(QPoint(4, MainWindow()->height() / 2));
    // The bar settles in the left docking area once it has slid into place,
    // and stays there.
    EXPECT_SOON_EQ(ToolBar().GetDockBarID(), static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
    // One more round of events, so that a late change of place would show in the checks below.
    QApplication::processEvents();
    EXPECT_FALSE(ToolBar().IsFloating());
    EXPECT_EQ(ToolBar().GetDockBarID(), static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_EQ(ToolBarWidget()->window(), MainWindow());
    // Item 1 below item 0 shows that the buttons were laid out as a column, not just moved to the
    // side.
    EXPECT_GT(ItemRect(ToolBar(), 1).top, ItemRect(ToolBar(), 0).top);
}
