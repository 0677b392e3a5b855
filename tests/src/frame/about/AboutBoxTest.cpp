// The About box as the user meets it: a real frame with a view as the main
// window, the box run by DoModal, and events delivered the way the window
// system delivers them (to windows, so that modality applies).

#include "framework/app/CWinApp.h"
#include "framework/core/AfxRes.h"
#include "framework/doc/CCreateContext.h"
#include "framework/ui/bars/CToolBar.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/frame/CFrameWnd.h"
#include "framework/ui/frame/CView.h"
#include "src/frame/CAboutDlg.h"
#include "src/res/resource.h"
#include "tests/support/CHostedApp.h"
#include "tests/support/ModalDialogRunner.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/TestTimeLimit.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace
{

// A view that counts the presses of the left button it receives.
class CClickView : public CView
{
    // DECLARE_DYNCREATE with the IMPLEMENT line below lets the frame make this view from its
    // RUNTIME_CLASS, the way SetUp hands it over in the create context.
    DECLARE_DYNCREATE(CClickView)

public:
    void OnDraw(CDC*) override {}
    // Not an override: the view gets here through ON_WM_LBUTTONDOWN in its message map. Without
    // that map entry the count would stay 0, and the tests that expect no clicks would pass for
    // the wrong reason.
    void OnLButtonDown(UINT, CPoint) { ++m_nClicks; }

    int m_nClicks = 0;

protected:
    CClickView() = default;
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CClickView, CView)
BEGIN_MESSAGE_MAP(CClickView, CView)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// A frame with the program's tool bar that counts File New commands (Ctrl+N
// in the accelerator table, the first button of the tool bar).
class CCountingFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CCountingFrame)

public:
    // The base class goes first, since the tool bar is created as a child of this frame. A step
    // that fails returns -1, which for WM_CREATE means that the window is not to be created.
    int OnCreate(CREATESTRUCT* lpCreateStruct)
    {
        if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP) ||
            !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
            return -1;
        // By MFC's docking rules the bar and the frame must both allow docking before
        // DockControlBar. The floating test relies on this too, as it later tears the same bar
        // off.
        m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_wndToolBar);
        return 0;
    }
    // Reached by Ctrl+N and by the tool bar button alike, so one counter tells whether either kind
    // of input got through.
    void OnFileNew() { ++m_nNewCommands; }

    CToolBar m_wndToolBar;
    int m_nNewCommands = 0;

protected:
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CCountingFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CCountingFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_FILE_NEW, &CCountingFrame::OnFileNew)
END_MESSAGE_MAP()

CWinApp& TheApp()
{
    // Built at the first call and then shared by the tests of this process. It outlives each
    // test's frame, so a test must not leave its own window behind in m_pMainWnd.
    static CHostedApp<CWinApp> app("Dolmi");
    return app;
}

// Each test gets a new frame and view, so both counters start at 0. A failed ASSERT in SetUp skips
// the test's body, but TearDown still runs.
class AboutBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the frame: Qt widgets cannot be made without a QApplication.
        TestApplication();
        m_pFrame = new CCountingFrame;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CClickView);
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW, nullptr, &context));
        // The boxes below are made without naming a parent. The tests expect this window as their
        // parent, as the window to be blocked and as the one to be centred over.
        TheApp().m_pMainWnd = m_pFrame;
        // The cast gives null when the first pane is missing or is not a CClickView, and the
        // ASSERT stops the test before a helper uses the pointer.
        m_pView = dynamic_cast<CClickView*>(m_pFrame->GetDescendantWindow(AFX_IDW_PANE_FIRST));
        ASSERT_NE(m_pView, nullptr);
        m_pMainWindow = AfxGetMainWindow(*m_pFrame);
        ASSERT_NE(m_pMainWindow, nullptr);
        m_pMainWindow->setGeometry(100, 80, 560, 400);
        m_pFrame->ShowWindow(SW_SHOW);
        m_pMainWindow->activateWindow();
        // The box must open over a window that is already active; otherwise a late activation of
        // the main window could mix with the box's own.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pMainWindow, TestTimeLimit::LeftMs()));
    }

    void TearDown() override
    {
        // Cleared before the frame goes, since the application object lives on and would keep a
        // pointer to a deleted frame.
        TheApp().m_pMainWnd = nullptr;
        if (m_pFrame != nullptr)
            m_pFrame->DestroyWindow(); // the frame deletes itself
    }

    // Qt gives a null handle until the widget has a native window, so this is for use after SetUp
    // has shown the frame.
    QWindow* MainWindowHandle() const { return m_pMainWindow->windowHandle(); }

    // A press and release of the left button in the middle of the view,
    // delivered to the main window as the window system would.
    void ClickInView()
    {
        QWidget* pViewWidget = AfxGetWidget(*m_pView);
        QPoint pt = pViewWidget->mapTo(m_pMainWindow, pViewWidget->rect().center());
        QTest::mouseClick(MainWindowHandle(), Qt::LeftButton, Qt::NoModifier, pt);
    }

    void PressCtrlN() { QTest::keyClick(MainWindowHandle(), Qt::Key_N, Qt::ControlModifier); }

    // A click on the tool bar's New button, in whatever window holds the bar.
    void ClickNewButton()
    {
        CToolBar& bar = m_pFrame->m_wndToolBar;
        // A command that is not on the bar gives a negative index. The ASSERT then leaves only
        // this helper, not the calling test, which goes on with the failure recorded.
        int nIndex = bar.CommandToIndex(ID_FILE_NEW);
        ASSERT_GE(nIndex, 0);
        CRect rc;
        bar.GetItemRect(nIndex, &rc);
        QWidget* pBarWidget = AfxGetWidget(bar);
        ASSERT_NE(pBarWidget, nullptr);
        // The window is looked up at each call: it is the main window while the bar is docked and
        // the bar's own window while it floats. The point is the middle of the button, in that
        // window's coordinates.
        QPoint pt = pBarWidget->mapTo(pBarWidget->window(),
                                      QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        QTest::mouseMove(pBarWidget->window()->windowHandle(), pt);
        QTest::mouseClick(pBarWidget->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, pt);
    }

    CCountingFrame* m_pFrame = nullptr;
    CClickView* m_pView = nullptr;
    QMainWindow* m_pMainWindow = nullptr;
};

// The dialog units of the template at the box's font: x * average width / 4,
// y * height / 8, the average taken over the 52 Latin letters.
struct CDialogUnits
{
    // Dividing the width of 52 letters by 26 gives twice the average, and adding 1 before halving
    // rounds it to the nearest pixel. A width of 390 gives 15, then 16 / 2 = 8 for an average of
    // 7.5; a width of 364 gives 14, then 15 / 2 = 7.
    explicit CDialogUnits(const QFont& font)
    {
        QFontMetrics fm(font);
        cx = (fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 +
              1) /
             2;
        cy = fm.height();
    }
    // Adding half the divisor rounds to nearest for the non-negative values used here. With cx =
    // 7, X(235) is (1645 + 2) / 4 = 411; with cy = 16, Y(55) is (880 + 4) / 8 = 110.
    int X(int x) const { return (x * cx + 2) / 4; }
    int Y(int y) const { return (y * cy + 4) / 8; }
    int cx = 0;
    int cy = 0;
};

// The lambda runs while the box is open, so it must end the box itself, here by clicking the
// button as its last step. The expected rectangles are worked out from the box's actual font, so
// the test does not depend on which font the machine has.
TEST_F(AboutBoxTest, ShowsTheTemplatesControlsWithTheButtonFocused)
{
    CAboutDlg dlg;
    INT_PTR nResult = RunBox(
        dlg,
        [&](QDialog& box)
        {
            EXPECT_EQ(box.windowTitle(), QString::fromUtf8("Dolmi 정보"));
            EXPECT_EQ(box.parentWidget(), m_pMainWindow);
            EXPECT_EQ(AfxWndFromWidget(&box), &dlg);

            CDialogUnits du(box.font());
            ASSERT_GT(du.cx, 0);
            // QWidget::size leaves out the title bar and border, so this compares the client area
            // with the template's 235 by 55 units.
            EXPECT_EQ(box.size(), QSize(du.X(235), du.Y(55)));

            QList<QLabel*> labels = box.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
            QList<QPushButton*> buttons =
                box.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
            ASSERT_EQ(labels.size(), 3);
            ASSERT_EQ(buttons.size(), 1);

            // The application icon at the large icon size, from 11, 17.
            QLabel* pIcon = labels[0];
            ASSERT_FALSE(pIcon->pixmap().isNull());
            EXPECT_EQ(pIcon->pixmap().size(), QSize(32, 32));
            // Only the position scales with the font; the icon stays 32 by 32 pixels.
            EXPECT_EQ(pIcon->geometry(), QRect(du.X(11), du.Y(17), 32, 32));
            QImage icon = pIcon->pixmap().toImage();
            EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "the corner of the blocks is transparent";

            QLabel* pVersion = labels[1];
            EXPECT_EQ(pVersion->text(), QString::fromUtf8("Dolmi 버전 1.0"));
            EXPECT_EQ(pVersion->geometry(), QRect(du.X(40), du.Y(10), du.X(119), du.Y(8)));
            EXPECT_EQ(pVersion->buddy(), nullptr) << "SS_NOPREFIX: no mnemonic";

            QLabel* pCopyright = labels[2];
            EXPECT_TRUE(pCopyright->text().startsWith("Copyright"));
            EXPECT_EQ(pCopyright->geometry(), QRect(du.X(40), du.Y(25), du.X(119), du.Y(8)));
            EXPECT_LE(pCopyright->fontMetrics().horizontalAdvance(pCopyright->text()),
                      pCopyright->width())
                << "the notice fits its one line";

            QPushButton* pOK = buttons[0];
            EXPECT_EQ(pCopyright->buddy(), pOK) << "without SS_NOPREFIX a mnemonic leads on";
            EXPECT_EQ(pOK->text(), QString::fromUtf8("확인"));
            EXPECT_TRUE(pOK->isDefault());
            EXPECT_EQ(pOK->geometry(), QRect(du.X(178), du.Y(7), du.X(50), du.Y(16)));
            // Activation reaches the widgets through the event queue.
            const int nMs = TestTimeLimit::LeftMs();
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == pOK; }, nMs))
                << "the focus is not on the button";

            // Only a close box in the title bar.
            Qt::WindowFlags flags = box.windowFlags();
            EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
            EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
            EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "fixed size";
            EXPECT_TRUE(box.isModal());

            pOK->click();
        });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_FALSE(dlg.IsWindow()) << "the box's window is destroyed when it ends";
}

// How the user closes the box, and what DoModal returns for it.
struct CloseCase
{
    // Also the last part of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* pszName;
    // Run inside the box's modal loop; it has to lead to the box closing.
    std::function<void(QDialog&)> fnClose;
    INT_PTR nResult;
};

// The button is a direct child of the box, so its geometry is already in the coordinates of the
// box's window and needs no mapping.
void ClickOK(QDialog& box)
{
    QPushButton* pOK = box.findChild<QPushButton*>();
    ASSERT_NE(pOK, nullptr);
    QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier, pOK->geometry().center());
}
void Key(QDialog& box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(box.windowHandle(), key, modifiers);
}

// Return and the keypad's Enter are different keys in Qt, so each has its own case. The ways that
// confirm give IDOK, those that dismiss give IDCANCEL.
const CloseCase kCloseCases[] = {
    {"ClickOnOK", ClickOK, IDOK},
    {"Enter", [](QDialog& box) { Key(box, Qt::Key_Return); }, IDOK},
    {"KeypadEnter", [](QDialog& box) { Key(box, Qt::Key_Enter, Qt::KeypadModifier); }, IDOK},
    {"Esc", [](QDialog& box) { Key(box, Qt::Key_Escape); }, IDCANCEL},
    {"AltF4", [](QDialog& box) { Key(box, Qt::Key_F4, Qt::AltModifier); }, IDCANCEL},
    // The close box: the window system asks the window to close.
    {"CloseBox", [](QDialog& box) { box.windowHandle()->close(); }, IDCANCEL},
};

// GoogleTest finds this by argument type and uses it in failure messages; without it the case
// would be printed as raw bytes.
void PrintTo(const CloseCase& closeCase, std::ostream* os)
{
    *os << closeCase.pszName;
}

class AboutBoxCloseTest : public AboutBoxTest, public ::testing::WithParamInterface<CloseCase>
{
};

// Activation is awaited before the input is sent, as it arrives through the event queue. A count
// of exactly 1 shows that the main window works again, and also that the input which closed the
// box did not fall through to it.
TEST_P(AboutBoxCloseTest, ClosesAndGivesTheMainWindowItsInputBack)
{
    CAboutDlg dlg;
    INT_PTR nResult = RunBox(dlg, GetParam().fnClose);
    EXPECT_EQ(nResult, GetParam().nResult);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_pMainWindow, TestTimeLimit::LeftMs()));

    ClickInView();
    EXPECT_EQ(m_pView->m_nClicks, 1);
    PressCtrlN();
    EXPECT_EQ(m_pFrame->m_nNewCommands, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutBoxCloseTest, ::testing::ValuesIn(kCloseCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.pszName); });

// The same helpers do raise the counters in the closing test above, so a 0 here means that the
// input was blocked, not that it was sent to the wrong place.
TEST_F(AboutBoxTest, MainWindowTakesNoInputWhileTheBoxIsOpen)
{
    CAboutDlg dlg;
    INT_PTR nResult = RunBox(dlg,
                             [&](QDialog& box)
                             {
                                 ClickInView();
                                 ClickInView();
                                 PressCtrlN();
                                 EXPECT_EQ(m_pView->m_nClicks, 0);
                                 EXPECT_EQ(m_pFrame->m_nNewCommands, 0);
                                 EXPECT_EQ(QApplication::activeWindow(), &box);
                                 Key(box, Qt::Key_Escape);
                             });
    EXPECT_EQ(nResult, IDCANCEL);
}

TEST_F(AboutBoxTest, FloatingToolBarTakesNoInputWhileTheBoxIsOpen)
{
    CToolBar& bar = m_pFrame->m_wndToolBar;
    m_pFrame->FloatControlBar(&bar, CPoint(600, 420));
    ASSERT_TRUE(bar.IsFloating());
    QWidget* pFloating = AfxGetWidget(bar)->window();
    // The floating bar is a top-level window of its own, so blocking the main window alone would
    // not be enough.
    ASSERT_NE(pFloating, m_pMainWindow);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pFloating, TestTimeLimit::LeftMs()));

    CAboutDlg dlg;
    RunBox(dlg,
           [&](QDialog& box)
           {
               ClickNewButton();
               EXPECT_EQ(m_pFrame->m_nNewCommands, 0);
               Key(box, Qt::Key_Escape);
           });
    // The same click now has to count, which shows that the 0 above came from the open box and not
    // from a missed button.
    ClickNewButton();
    EXPECT_EQ(m_pFrame->m_nNewCommands, 1) << "the floating bar works again";
}

// Where the main window stands, and so where the box must open.
class AboutBoxCentringTest : public AboutBoxTest, public ::testing::WithParamInterface<QRect>
{
};

TEST_P(AboutBoxCentringTest, OpensCentredOverTheMainWindow)
{
    m_pMainWindow->setGeometry(GetParam());
    // Lets the move take effect before the frame is measured; the rectangle is then the one the
    // box is expected to centre on.
    QApplication::processEvents();
    QRect rcMain = m_pMainWindow->frameGeometry();

    CAboutDlg dlg;
    RunBox(dlg,
           [&](QDialog& box)
           {
               QRect rcBox = box.frameGeometry();
               QPoint offset = rcBox.center() - rcMain.center();
               // Whole-pixel centres can differ by one when one width is odd and the other even. A
               // frame from 0 to 800 has its centre at 400, while a box 410 wide placed at 195
               // ends at 604 and has its centre at 399.
               EXPECT_LE(std::abs(offset.x()), 1) << "main " << rcMain.x() << "," << rcMain.y()
                                                  << " box " << rcBox.x() << "," << rcBox.y();
               EXPECT_LE(std::abs(offset.y()), 1);
               Key(box, Qt::Key_Escape);
           });
}

// Each QRect is x, y, width, height. None starts at a negative coordinate; a window beyond the
// left edge has its own test below.
INSTANTIATE_TEST_SUITE_P(Places, AboutBoxCentringTest,
                         ::testing::Values(QRect(0, 0, 800, 600), QRect(40, 30, 500, 380),
                                           QRect(330, 260, 440, 300), QRect(20, 150, 420, 430),
                                           QRect(180, 10, 600, 200)));

TEST_F(AboutBoxTest, StaysOnTheScreenOverAMainWindowPartlyOffIt)
{
    QRect rcScreen = m_pMainWindow->screen()->availableGeometry();
    // The window is 400 wide and starts 300 left of the screen, so its middle lies 100 beyond the
    // edge. A box centred there would start off the screen whatever its width, hence the expected
    // left edge at the screen's own.
    m_pMainWindow->setGeometry(rcScreen.x() - 300, rcScreen.y() + 100, 400, 300);
    QApplication::processEvents();

    CAboutDlg dlg;
    RunBox(dlg,
           [&](QDialog& box)
           {
               EXPECT_TRUE(rcScreen.contains(box.frameGeometry()));
               EXPECT_EQ(box.frameGeometry().left(), rcScreen.left());
               Key(box, Qt::Key_Escape);
           });
}

TEST_F(AboutBoxTest, EachCommandMakesANewBoxThatDoesNotOutliveIt)
{
    for (int i = 0; i < 2; ++i)
    {
        // A QPointer turns null when its object is destroyed, so it can be checked after the box
        // is gone. The second round shows that the command can be repeated.
        QPointer<QDialog> pShown;
        {
            CAboutDlg dlg;
            INT_PTR nResult =
                RunBox(dlg,
                       [&](QDialog& box)
                       {
                           QPushButton* pOK = box.findChild<QPushButton*>();
                           EXPECT_TRUE(QTest::qWaitFor([&] { return pOK->hasFocus(); },
                                                       TestTimeLimit::LeftMs()));
                           pShown = &box;
                           Key(box, Qt::Key_Return);
                       });
            EXPECT_EQ(nResult, IDOK);
        }
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_pMainWindow, TestTimeLimit::LeftMs()));
        // Deletions asked for with deleteLater wait in the event queue until control returns to a
        // suitable event loop, which a test body does not do. Sending them here keeps a widget
        // that is merely waiting for deletion from counting as a leak.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(pShown.isNull()) << "the box's widget outlived its command";
    }
}

// A template that is not in the resources shows nothing and gives -1.
TEST_F(AboutBoxTest, MissingTemplateShowsNothing)
{
    bool bShown = false;
    // Watches from inside an event loop that DoModal might start. If a box does appear it is noted
    // and closed, so the test fails instead of waiting for a user.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout,
                     [&]
                     {
                         if (QApplication::activeModalWidget() != nullptr)
                         {
                             bShown = true;
                             QApplication::activeModalWidget()->close();
                         }
                     });
    poll.start(1);
    CDialog dlg(999);
    EXPECT_EQ(dlg.DoModal(), -1);
    // DoModal may return without running an event loop; this gives the timer and other pending
    // events a turn before the check.
    QApplication::processEvents();
    EXPECT_FALSE(bShown);
}

// A box that ends itself while it is being set up is never shown.
class CEndsAtOnce : public CDialog
{
public:
    CEndsAtOnce() : CDialog(IDD_ABOUTBOX) {}
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Called before the box is shown; the value given here must still come out of DoModal as
        // its result.
        EndDialog(IDCANCEL);
        return true;
    }
};

TEST_F(AboutBoxTest, EndDialogDuringInitialisationShowsNothing)
{
    CEndsAtOnce dlg;
    // DoModal is called directly, as no box will appear for a callback to work on.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(dlg.IsWindow());
}

// A derived map sees the box's commands first: overriding OnOK is how a box
// refuses to close.
class CRefusesOK : public CDialog
{
public:
    CRefusesOK() : CDialog(IDD_ABOUTBOX) {}
    int m_nRefused = 0;

protected:
    // Leaves out CDialog::OnOK, the call that would end the box with IDOK, so the box stays open.
    void OnOK() override { ++m_nRefused; }
};

TEST_F(AboutBoxTest, OverriddenOKKeepsTheBoxOpen)
{
    CRefusesOK dlg;
    INT_PTR nResult = RunBox(dlg,
                             [&](QDialog& box)
                             {
                                 // The default button's key and a real click must both arrive in
                                 // OnOK, which makes 2 refusals. Escape takes the cancel path,
                                 // which is not overridden, and so still closes the box.
                                 Key(box, Qt::Key_Return);
                                 ClickOK(box);
                                 EXPECT_TRUE(box.isVisible());
                                 EXPECT_EQ(dlg.m_nRefused, 2);
                                 Key(box, Qt::Key_Escape);
                             });
    EXPECT_EQ(nResult, IDCANCEL);
}

} // namespace
