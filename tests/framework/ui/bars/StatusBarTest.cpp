#include "tests/framework/ui/bars/CBarsTestFrame.h"

#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QWindow>

namespace
{
CRect PaneRect(const CStatusBar& bar, int nIndex)
{
    CRect rc;
    bar.GetItemRect(nIndex, &rc);
    return rc;
}

// The pane's border lies along its edges, and its text, dark on the face,
// keeps clear of the border on both sides: nothing is cut off or touches it.
void ExpectTextInsideBorder(QLabel& pane)
{
    EXPECT_EQ(pane.frameRect(), pane.rect());
    EXPECT_LE(pane.sizeHint().width(), pane.width());
    QImage image = pane.grab().toImage();
    const int nFrame = pane.frameWidth();
    int xFirst = image.width();
    int xLast = -1;
    for (int y = nFrame; y < image.height() - nFrame; ++y)
        for (int x = nFrame; x < image.width() - nFrame; ++x)
            if (qGray(image.pixel(x, y)) < 128)
            {
                xFirst = std::min(xFirst, x);
                xLast = std::max(xLast, x);
            }
    ASSERT_LE(xFirst, xLast) << "no text drawn";
    EXPECT_GE(xFirst, nFrame + 2);
    EXPECT_LE(xLast, image.width() - 1 - nFrame - 2);
}
} // namespace

TEST_F(BarsTest, StatusBarHasMessagePaneAndThreeIndicators)
{
    ASSERT_EQ(StatusBar().GetCount(), 4);
    const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(StatusBar().GetItemID(i), ids[i]);
    EXPECT_EQ(StatusBar().GetPaneStyle(0) & (SBPS_NOBORDERS | SBPS_STRETCH),
              SBPS_NOBORDERS | SBPS_STRETCH);
    EXPECT_EQ(StatusBar().CommandToIndex(ID_INDICATOR_NUM), 2);
    EXPECT_EQ(StatusBar().CommandToIndex(ID_INDICATOR_OVR), -1);
    EXPECT_TRUE(StatusBar().HasSizeGrip());
}

TEST_F(BarsTest, IndicatorPanesAreAsWideAsTheirTextsInOrder)
{
    QFontMetrics metrics(AfxGetWidget(StatusBar())->font());
    const char* texts[] = {"", "CAP", "NUM", "SCRL"};
    for (int i = 1; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        CRect rc = PaneRect(StatusBar(), i);
        int cxText = metrics.horizontalAdvance(QString::fromUtf8(texts[i]));
        EXPECT_GT(rc.Width(), cxText);
        EXPECT_LE(rc.Width(), cxText + 12); // the text and a small margin
        EXPECT_GE(rc.left, PaneRect(StatusBar(), i - 1).right);
    }
    // The message pane takes the rest of the bar.
    EXPECT_GT(PaneRect(StatusBar(), 0).Width(), PaneRect(StatusBar(), 3).Width() * 3);
}

// Each combination of the three lock keys, through the lock-key seam.
class LockKeyTest : public BarsTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(LockKeyTest, IndicatorShowsTextWhileKeyIsOnAndKeepsWidth)
{
    const int nMask = GetParam();
    std::vector<CRect> widths;
    for (int i = 1; i < 4; ++i)
        widths.push_back(PaneRect(StatusBar(), i));
    CLockKeys::SetSource(
        [nMask](int nVirtKey)
        {
            return (nVirtKey == VK_CAPITAL && (nMask & 1) != 0) ||
                   (nVirtKey == VK_NUMLOCK && (nMask & 2) != 0) ||
                   (nVirtKey == VK_SCROLL && (nMask & 4) != 0);
        });
    IdlePass();
    QApplication::processEvents();
    const char* texts[] = {"CAP", "NUM", "SCRL"};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(texts[i]);
        bool bOn = (nMask & (1 << i)) != 0;
        EXPECT_EQ(StatusBar().GetPaneDisplayText(i + 1), bOn ? texts[i] : "");
        EXPECT_EQ((StatusBar().GetPaneStyle(i + 1) & SBPS_DISABLED) != 0, !bOn);
        // The pane's own text stays; only its showing changes.
        EXPECT_EQ(StatusBar().GetPaneText(i + 1), texts[i]);
        EXPECT_EQ(PaneRect(StatusBar(), i + 1).Width(),
                  widths[static_cast<std::size_t>(i)].Width());
        if (bOn)
        {
            // The whole text fits in the pane: nothing is cut off at its end.
            QLabel* pPane = nullptr;
            for (QLabel* pLabel : AfxGetWidget(StatusBar())->findChildren<QLabel*>())
                if (pLabel->text() == QString::fromUtf8(texts[i]))
                    pPane = pLabel;
            ASSERT_NE(pPane, nullptr);
            ExpectTextInsideBorder(*pPane);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllLockStates, LockKeyTest, ::testing::Range(0, 8));

TEST_F(BarsTest, SwitchingCapsLockOffBlanksItsPane)
{
    bool bCaps = true;
    CLockKeys::SetSource([&bCaps](int nVirtKey) { return nVirtKey == VK_CAPITAL && bCaps; });
    IdlePass();
    EXPECT_EQ(StatusBar().GetPaneDisplayText(1), "CAP");
    bCaps = false;
    IdlePass();
    EXPECT_EQ(StatusBar().GetPaneDisplayText(1), "");
}

TEST(LockKeys, WithoutXDisplayKeysCountAsOff)
{
    // The tests run offscreen: there is no X server to ask.
    CLockKeys::SetSource({});
    for (int nVirtKey : {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL, VK_KANA})
        EXPECT_EQ(AfxGetKeyState(nVirtKey), 0);
    CLockKeys::SetSource([](int nVirtKey) { return nVirtKey == VK_NUMLOCK; });
    EXPECT_EQ(AfxGetKeyState(VK_NUMLOCK) & 1, 1);
    EXPECT_EQ(AfxGetKeyState(VK_CAPITAL) & 1, 0);
    CLockKeys::SetSource({});
}

TEST(LockKeys, WithoutALightEachPressTogglesItsKey)
{
    // Offscreen there is no light to follow: the presses decide, each one
    // counted once however many widgets it passes on its way.
    CLockKeys::SetSource({});
    ASSERT_EQ(AfxGetKeyState(VK_SCROLL), 0);
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, TestTimeLimit::LeftMs()));
    QWindow* pWindow = window.windowHandle();
    QTest::keyClick(pWindow, Qt::Key_ScrollLock);
    EXPECT_EQ(AfxGetKeyState(VK_SCROLL) & 1, 1);
    EXPECT_EQ(AfxGetKeyState(VK_CAPITAL), 0) << "only the key pressed";
    // A held key's repeats toggle nothing.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_ScrollLock, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(pWindow, &repeat);
    EXPECT_EQ(AfxGetKeyState(VK_SCROLL) & 1, 1);
    QTest::keyClick(pWindow, Qt::Key_ScrollLock);
    EXPECT_EQ(AfxGetKeyState(VK_SCROLL), 0);
    QTest::keyClick(pWindow, Qt::Key_CapsLock);
    EXPECT_EQ(AfxGetKeyState(VK_CAPITAL) & 1, 1);
    QTest::keyClick(pWindow, Qt::Key_CapsLock);
    EXPECT_EQ(AfxGetKeyState(VK_CAPITAL), 0);
}

TEST_F(BarsTest, WindowTextOfStatusBarGoesToMessagePane)
{
    const std::string strText = "창 위치를 변경합니다.";
    StatusBar().SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strText.c_str()));
    EXPECT_EQ(MessagePane(), strText);
    EXPECT_EQ(StatusBar().GetPaneDisplayText(0), strText);
    EXPECT_EQ(StatusBar().GetWindowText(), strText);
    m_pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(MessagePane(), strIdle);
}

TEST_F(BarsTest, StatusBarLiesAtBottom)
{
    QWidget* pStatus = AfxGetWidget(StatusBar());
    EXPECT_EQ(static_cast<QWidget*>(MainWindow()->statusBar()), pStatus);
    EXPECT_EQ(pStatus->geometry().bottom(), MainWindow()->rect().bottom());
    EXPECT_EQ(StatusBar().GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_BOTTOM);
}

// Whatever the message pane shows, and whichever indicators are lit, the bar
// keeps its height and place, so the view above it is never resized: a text in a
// fallback font of other metrics (Hangul here) must not make the bar taller.
TEST_F(BarsTest, StatusBarKeepsItsHeightForEveryText)
{
    QWidget* pBar = AfxGetWidget(StatusBar());
    const std::string texts[] = {"",           strIdle,        strNewPrompt, "Ready",
                                 strCutPrompt, strAboutPrompt, "",           "gjpqy ÅÉ 한글"};
    StatusBar().SetPaneText(0, "");
    QApplication::processEvents();
    const int cyBar = pBar->height();
    const QRect rcBar = pBar->geometry();
    ASSERT_GT(cyBar, 0);
    for (bool bLocks : {false, true})
    {
        CLockKeys::SetSource([bLocks](int) { return bLocks; });
        IdlePass();
        for (const std::string& strText : texts)
        {
            SCOPED_TRACE(strText + (bLocks ? " (locks on)" : ""));
            StatusBar().SetPaneText(0, strText);
            QApplication::processEvents();
            EXPECT_EQ(pBar->height(), cyBar);
            EXPECT_EQ(pBar->sizeHint().height(), cyBar);
            EXPECT_EQ(pBar->geometry(), rcBar);
        }
    }
}

namespace
{
// Counts the resizes of a widget that come after its first paint.
class CResizeAfterPaintCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            m_bPainted = true;
        else if (pEvent->type() == QEvent::Resize && m_bPainted)
            ++m_nResizes;
        return false;
    }

    bool m_bPainted = false;
    int m_nResizes = 0;
};
} // namespace

// The bar has its height before the frame is first laid out to be shown, so
// the area above it is painted once at its final size, not laid out again
// when the idle message arrives.
TEST(StatusBarAtStart, AreaAboveIsNeverResizedAfterTheFirstPaint)
{
    CLockKeys::SetSource({});
    auto* pFrame = new CBarsTestFrame;
    ASSERT_TRUE(pFrame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr));
    QMainWindow* pMain = AfxGetMainWindow(*pFrame);
    auto* pCentral = new QWidget;
    pMain->setCentralWidget(pCentral);
    CResizeAfterPaintCounter counter;
    pCentral->installEventFilter(&counter);
    pMain->resize(640, 480);
    pFrame->InitialUpdateFrame(nullptr, true);
    EXPECT_SOON_EQ(pFrame->m_wndStatusBar.GetPaneText(0), strIdle);
    EXPECT_SOON(counter.m_bPainted);
    QTest::qWait(50);
    EXPECT_EQ(counter.m_nResizes, 0);
    pCentral->removeEventFilter(&counter);
    pFrame->DestroyWindow();
    QApplication::processEvents();
}
