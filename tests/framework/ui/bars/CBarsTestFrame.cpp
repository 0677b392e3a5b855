/*
 * Builds the application and frame that the bar tests run on, and turns tool-bar item indexes into
 * mouse events. SetUp resets the shared application's log and enable flag, loads a frame whose
 * OnCreate makes both bars, and waits until it is active and idle. TearDown destroys that frame
 * and its widgets. The mouse helpers work in bar coordinates and map the point into the widget
 * under it just before sending.
 */
#include "tests/framework/ui/bars/CBarsTestFrame.h"
#include "tests/support/CHostedApp.h"
#include "tests/support/TestTimeLimit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QToolBar>

void SpinWithoutDeleting(int nMs)
{
    QElapsedTimer clock;
    clock.start();
    // The 10 ms limit brings control back to the clock even when events keep arriving.
    while (clock.elapsed() < nMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

BEGIN_MESSAGE_MAP(CBarsTestApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, &CBarsTestApp::OnNew)
ON_UPDATE_COMMAND_UI(ID_FILE_NEW, &CBarsTestApp::OnUpdateNew)
ON_COMMAND(ID_FILE_OPEN, &CBarsTestApp::OnOpen)
ON_COMMAND(ID_FILE_SAVE, &CBarsTestApp::OnSave)
ON_COMMAND(ID_APP_ABOUT, &CBarsTestApp::OnAbout)
END_MESSAGE_MAP()

CBarsTestApp& TheBarsTestApp()
{
    // Built on the first call and kept for the whole run, so what one test logs stays until SetUp
    // clears it.
    static CHostedApp<CBarsTestApp> app;
    return app;
}

BEGIN_MESSAGE_MAP(CBarsTestFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace
{
const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
}

int CBarsTestFrame::OnCreate(CREATESTRUCT* lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, 0x50402834u, CRect(0, 0, 0, 0),
                               AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(128))
        return -1;
    if (!m_wndStatusBar.Create(this, 0x50008200u, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(indicators, 4))
        return -1;
    // The bar and the frame must both allow a side before DockControlBar can put the bar there.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}

void BarsTest::SetUp()
{
    TheBarsTestApp().m_commands.clear();
    TheBarsTestApp().m_bNewEnabled = true;
    CLockKeys::SetSource({});
    m_pFrame = new CBarsTestFrame;
    ASSERT_TRUE(m_pFrame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr));
    MainWindow()->resize(640, 480);
    m_pFrame->InitialUpdateFrame(nullptr, true);
    MainWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainWindow(), TestTimeLimit::LeftMs()));
    // The idle text shows that start-up messages are through, so tests can compare the pane from
    // here on.
    EXPECT_SOON_EQ(MessagePane(), strIdle);
}

void BarsTest::TearDown()
{
    // Leave no button pressed for the next test.
    if (m_pFrame != nullptr)
        QTest::mouseRelease(MainWindow(), Qt::LeftButton);
    CLockKeys::SetSource({});
    // A test that destroys the frame itself sets the pointer to null, and this step is then
    // skipped.
    if (m_pFrame != nullptr)
        m_pFrame->DestroyWindow(); // the frame deletes itself
    m_pFrame = nullptr;
    QApplication::processEvents();
    // The frame's widgets go now, not with the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QPoint BarsTest::ItemCentre(int nIndex) const
{
    CRect rc;
    ToolBar().GetItemRect(nIndex, &rc);
    return QPoint(rc.left + rc.Width() / 2, rc.top + rc.Height() / 2);
}

QWidget* BarsTest::WidgetAt(QPoint ptBar) const
{
    // childAt gives null where no child lies, so the bar itself takes the event.
    QWidget* pChild = ToolBarWidget()->childAt(ptBar);
    return pChild != nullptr ? pChild : ToolBarWidget();
}

void BarsTest::MoveToBar(QPoint ptBar)
{
    QWidget* pTarget = WidgetAt(ptBar);
    QTest::mouseMove(pTarget, pTarget->mapFrom(ToolBarWidget(), ptBar));
}

void BarsTest::MoveTo(int nIndex)
{
    MoveToBar(ItemCentre(nIndex));
}

void BarsTest::Press(int nIndex)
{
    QPoint pt = ItemCentre(nIndex);
    QWidget* pTarget = WidgetAt(pt);
    QTest::mousePress(pTarget, Qt::LeftButton, {}, pTarget->mapFrom(ToolBarWidget(), pt));
}

void BarsTest::Release(int nIndex)
{
    QPoint pt = ItemCentre(nIndex);
    QWidget* pTarget = WidgetAt(pt);
    QTest::mouseRelease(pTarget, Qt::LeftButton, {}, pTarget->mapFrom(ToolBarWidget(), pt));
}
