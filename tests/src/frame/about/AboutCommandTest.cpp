// The About command of the running program: from the Help menu and from the
// tool bar it opens the same box, over a main window that takes no input
// until the box is closed.

#include "tests/src/ProgramFixture.h"

#include "framework/core/AfxRes.h"
#include "framework/ui/bars/CToolBar.h"
#include "src/frame/CAboutDlg.h"
#include "src/res/resource.h"
#include "tests/support/TestTimeLimit.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <vector>

namespace
{

// What the user saw of the box.
struct CSeenBox
{
    bool bSeen = false;
    bool bAboutDlg = false;
    UINT nTemplate = 0;
    QString strTitle;
};

class AboutCommand : public ProgramTest
{
protected:
    // Runs fnOpen, which should open the box, and fnWhileOpen inside the
    // box's loop once it is shown and active; fnWhileOpen closes it. Waits
    // until the box has closed. A box still open when the test's time is up
    // is closed, so that the test fails instead of hanging.
    CSeenBox OpenBox(const std::function<void()>& fnOpen,
                     const std::function<void(QDialog&)>& fnWhileOpen)
    {
        CSeenBox seen;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout,
                         [&]
                         {
                             auto* pBox = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                             if (seen.bSeen || pBox == nullptr || !pBox->isVisible())
                                 return;
                             seen.bSeen = true;
                             poll.stop();
                             EXPECT_TRUE(
                                 QTest::qWaitForWindowActive(pBox, TestTimeLimit::LeftMs()));
                             auto* pDlg = dynamic_cast<CAboutDlg*>(AfxWndFromWidget(pBox));
                             seen.bAboutDlg = pDlg != nullptr;
                             seen.nTemplate = pDlg != nullptr ? pDlg->GetTemplateID() : 0;
                             seen.strTitle = pBox->windowTitle();
                             fnWhileOpen(*pBox);
                         });
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout,
                         []
                         {
                             if (QWidget* pModal = QApplication::activeModalWidget())
                                 pModal->close();
                         });
        poll.start();
        deadline.start(TestTimeLimit::LeftMs());
        fnOpen();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return seen.bSeen && QApplication::activeModalWidget() == nullptr; },
            TestTimeLimit::LeftMs() + 5000));
        EXPECT_TRUE(deadline.isActive()) << "the box had to be closed by the test";
        return seen;
    }

    QWindow* MainWindowHandle() const { return MainWindow()->windowHandle(); }

    // A click in the view, delivered to the main window as the window system
    // delivers it, so that a modal box can block it.
    void ClickThroughWindow(QPoint ptClient)
    {
        QPoint pt = ViewWidget()->mapTo(MainWindow(), ptClient + ClientOrigin());
        QTest::mouseClick(MainWindowHandle(), Qt::LeftButton, Qt::NoModifier, pt);
    }

    void ChooseFromHelpMenu()
    {
        QMainWindow* pMain = MainWindow();
        QMenu* pHelp = pMain->menuBar()->actions().constLast()->menu();
        ASSERT_NE(pHelp, nullptr);
        pHelp->popup(pMain->mapToGlobal(QPoint(10, 30)));
        QCoreApplication::processEvents();
        for (QAction* pAction : pHelp->actions())
        {
            if (pAction->menu() == nullptr && pAction->data().toUInt() == ID_APP_ABOUT)
            {
                pAction->trigger();
                pHelp->hide();
                return;
            }
        }
        ADD_FAILURE() << "no About item in the Help menu";
    }

    // A click on the tool bar's button: the pointer comes to rest on it, then
    // presses and releases.
    void ClickToolBarButton(UINT nID)
    {
        auto* pBar = static_cast<CToolBar*>(Frame()->GetControlBar(AFX_IDW_TOOLBAR));
        ASSERT_NE(pBar, nullptr);
        int nIndex = pBar->CommandToIndex(nID);
        ASSERT_GE(nIndex, 0);
        CRect rc;
        pBar->GetItemRect(nIndex, &rc);
        QWidget* pBarWidget = AfxGetWidget(*pBar);
        QPoint ptBar((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        QWidget* pButtons = pBarWidget->childAt(ptBar);
        ASSERT_NE(pButtons, nullptr);
        QPoint pt = pButtons->mapFrom(pBarWidget, ptBar);
        QTest::mouseMove(pButtons, pt);
        QTest::mouseClick(pButtons, Qt::LeftButton, Qt::NoModifier, pt);
    }
};

enum class Way
{
    HelpMenu,
    ToolBar,
};

class AboutCommandWays : public AboutCommand, public ::testing::WithParamInterface<Way>
{
protected:
    void Open()
    {
        if (GetParam() == Way::HelpMenu)
            ChooseFromHelpMenu();
        else
            ClickToolBarButton(ID_APP_ABOUT);
    }
};

// The box's window is made alone: the main window's children stay without
// native windows of their own, so the view is not exposed whole (and erased)
// when the box opens, only where the box uncovers it when it closes.
TEST_F(AboutCommand, LeavesTheMainWindowsChildrenWithoutNativeWindows)
{
    std::vector<QWidget*> nativeChildren;
    CSeenBox seen = OpenBox([&] { ChooseFromHelpMenu(); },
                            [&](QDialog& box)
                            {
                                for (QWidget* pChild : MainWindow()->findChildren<QWidget*>())
                                    if (!pChild->isWindow() && pChild->internalWinId() != 0)
                                        nativeChildren.push_back(pChild);
                                QTest::keyClick(box.windowHandle(), Qt::Key_Return);
                            });
    EXPECT_TRUE(seen.bSeen);
    EXPECT_TRUE(nativeChildren.empty())
        << nativeChildren.size() << " native, the view's "
        << (ViewWidget()->internalWinId() != 0 ? "among them" : "not");
}

TEST_P(AboutCommandWays, OpensTheAboutBoxOverAMainWindowThatTakesNoInput)
{
    ClickThroughWindow({30, 40});
    ASSERT_EQ(Doc()->m_nCount, 1);

    CSeenBox seen = OpenBox([&] { Open(); },
                            [&](QDialog& box)
                            {
                                ClickThroughWindow({60, 70});
                                QTest::keyClick(MainWindowHandle(), Qt::Key_N, Qt::ControlModifier);
                                QCoreApplication::processEvents();
                                EXPECT_EQ(Doc()->m_nCount, 1) << "the view or File New took input";
                                QTest::keyClick(box.windowHandle(), Qt::Key_Return);
                            });
    EXPECT_TRUE(seen.bSeen);
    EXPECT_TRUE(seen.bAboutDlg);
    EXPECT_EQ(seen.nTemplate, static_cast<UINT>(IDD_ABOUTBOX));
    EXPECT_EQ(seen.strTitle, QString::fromUtf8("Dolmi 정보"));

    // The main window is usable again.
    ClickThroughWindow({90, 100});
    EXPECT_EQ(Doc()->m_nCount, 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutCommandWays, ::testing::Values(Way::HelpMenu, Way::ToolBar),
                         [](const auto& caseInfo) {
                             return std::string(caseInfo.param == Way::HelpMenu ? "HelpMenu"
                                                                                : "ToolBar");
                         });

} // namespace
