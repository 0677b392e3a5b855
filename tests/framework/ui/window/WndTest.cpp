/*
 * Exercises real windows and the device context on top of Qt. Test windows append what their
 * handlers receive to a list, and the tests compare that list after sending Qt events, sending or
 * posting messages, or invalidating an area. Others follow the parent and child relations as
 * widgets come and go, or draw an ellipse into an image and measure the pixels it touched. Windows
 * are destroyed before their objects go, and the deferred deletions are then sent by hand.
 */
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/paint/CDC.h"
#include "framework/ui/paint/CDCImpl.h"
#include "framework/ui/window/CPaintDC.h"
#include "framework/ui/window/CWnd.h"
#include "tests/support/TestTimeLimit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTest>
#include <QWidget>

#include <vector>

namespace
{

constexpr UINT WM_TEST = 0x0400 + 1;

struct CMessage
{
    UINT nMsg;
    UINT nFlags;
    CPoint pt;
    // Compares the message, the flags and the point, which lets a test check a whole log with one
    // EXPECT_EQ.
    bool operator==(const CMessage&) const = default;
};

class CTestWnd : public CWnd
{
public:
    void OnLButtonDown(UINT nFlags, CPoint point)
    {
        m_log.push_back({WM_LBUTTONDOWN, nFlags, point});
    }
    void OnLButtonUp(UINT nFlags, CPoint point) { m_log.push_back({WM_LBUTTONUP, nFlags, point}); }
    void OnLButtonDblClk(UINT nFlags, CPoint point)
    {
        m_log.push_back({WM_LBUTTONDBLCLK, nFlags, point});
    }
    void OnRButtonDown(UINT nFlags, CPoint point)
    {
        m_log.push_back({WM_RBUTTONDOWN, nFlags, point});
    }
    LRESULT OnTest(WPARAM wParam, LPARAM)
    {
        // The first parameter is kept in the flags field so that posted messages can be told
        // apart; the point stays at its default.
        m_log.push_back({WM_TEST, static_cast<UINT>(wParam), {}});
        return 0;
    }

    std::vector<CMessage> m_log;

    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestWnd, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_MESSAGE(WM_TEST, &CTestWnd::OnTest)
END_MESSAGE_MAP()

class Wnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, "test", WS_POPUP | WS_VISIBLE, CRect(0, 0, 120, 80),
                                   nullptr, 0));
    }
    void TearDown() override
    {
        // Also reached after tests that destroyed the window themselves, so DestroyWindow must
        // tolerate a window that is already gone.
        m_wnd.DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Looked up on each call rather than stored, since the widget does not last beyond the window.
    QWidget* Widget() { return AfxGetWidget(m_wnd); }

    CTestWnd m_wnd;
};

TEST_F(Wnd, MouseEventsBecomeMessagesWithFlagsAndClientPoint)
{
    QTest::mousePress(Widget(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    QTest::mouseRelease(Widget(), Qt::LeftButton, Qt::ShiftModifier, QPoint(11, 21));
    QTest::mousePress(Widget(), Qt::RightButton, Qt::ControlModifier, QPoint(30, 5));
    // A press includes its own button in the flags, but a release does not: letting go of the left
    // button leaves only MK_SHIFT. By the right press the left button is up, so MK_LBUTTON is
    // absent.
    const std::vector<CMessage> expected = {
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, {10, 20}},
        {WM_LBUTTONUP, MK_SHIFT, {11, 21}},
        {WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, {30, 5}},
    };
    EXPECT_EQ(m_wnd.m_log, expected);
}

TEST_F(Wnd, PointParameterIsSignExtended)
{
    // Each coordinate travels as 16 bits of the message parameter and must be read back as signed:
    // -1 is sent as 0xFFFF and would otherwise arrive as 65535. The last point has the largest and
    // smallest values that fit.
    for (CPoint pt : {CPoint(0, 0), CPoint(-1, 5), CPoint(7, -300), CPoint(32767, -32768)})
    {
        m_wnd.m_log.clear();
        m_wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, AfxMakePointParam(pt));
        ASSERT_EQ(m_wnd.m_log.size(), 1u);
        EXPECT_EQ(m_wnd.m_log[0].pt, pt);
    }
}

TEST_F(Wnd, PostedMessageArrivesLaterAndNotAfterTheWindowIsGone)
{
    EXPECT_TRUE(m_wnd.PostMessage(WM_TEST, 1));
    // Posting only queues the message; the handler runs when events are processed.
    EXPECT_TRUE(m_wnd.m_log.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(m_wnd.m_log.size(), 1u);

    EXPECT_TRUE(m_wnd.PostMessage(WM_TEST, 2));
    // The second message is still queued at this point and has to be dropped with the window, so
    // the log keeps its single entry.
    m_wnd.DestroyWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_wnd.m_log.size(), 1u);
    EXPECT_FALSE(m_wnd.PostMessage(WM_TEST, 3));
}

TEST_F(Wnd, CloseDestroysTheWindowByDefault)
{
    // The test window has no handler for WM_CLOSE, so this takes the default path.
    m_wnd.SendMessage(WM_CLOSE);
    EXPECT_FALSE(m_wnd.IsWindow());
}

// Ellipse(l, t, r, b) covers l to r - 1 and t to b - 1, outlined in black
// and filled white, without antialiasing.
// A window's children are the windows whose nearest window ancestor it is,
// in the order they were made: also through a plain widget between them,
// never a grandchild; a child whose widget Qt destroys leaves the family.
TEST_F(Wnd, ChildrenAreTheNearestWindowsBelowInCreationOrder)
{
    CWnd first, second, grandchild, third;
    ASSERT_TRUE(first.CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), &m_wnd, 11));
    // A plain widget with no window object of its own. The second window's widget sits inside it,
    // yet its parent must be found one level further up.
    auto* pHolder = new QWidget(Widget());
    AfxAttachWidget(second, new QWidget(pHolder), 12);
    ASSERT_TRUE(grandchild.CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 5, 5), &second, 13));
    ASSERT_TRUE(third.CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), &m_wnd, 14));

    EXPECT_EQ(m_wnd.GetChildren(), (std::vector<CWnd*>{&first, &second, &third}));
    EXPECT_EQ(second.GetChildren(), std::vector<CWnd*>{&grandchild});
    EXPECT_EQ(grandchild.GetParent(), &second);
    EXPECT_EQ(second.GetParent(), &m_wnd);
    // GetDlgItem searches direct children only, while GetDescendantWindow goes deeper, so just the
    // latter finds the grandchild's number 13.
    EXPECT_EQ(m_wnd.GetDlgItem(13), nullptr);
    EXPECT_EQ(m_wnd.GetDescendantWindow(13), &grandchild);
    EXPECT_EQ(m_wnd.GetDlgItem(12), &second);

    // Qt deletes child widgets with their parent, so the widgets of both second and grandchild go
    // here, while their window objects live on until the end of the test. Only first and third are
    // left to destroy.
    delete pHolder;
    EXPECT_EQ(m_wnd.GetChildren(), (std::vector<CWnd*>{&first, &third}));
    EXPECT_EQ(m_wnd.GetDescendantWindow(13), nullptr);
    EXPECT_EQ(second.GetParent(), nullptr);
    first.DestroyWindow();
    third.DestroyWindow();
}

TEST(DC, EllipseFitsTheRectangleWithoutItsRightAndBottomEdge)
{
    struct Case
    {
        int l, t, r, b;
    };
    // A square, a wide box, a 3 by 3 box and a single pixel.
    const Case cases[] = {{5, 5, 15, 15}, {20, 3, 40, 13}, {2, 20, 5, 23}, {30, 30, 31, 31}};
    for (const Case& c : cases)
    {
        QImage image(48, 48, QImage::Format_RGB32);
        // Grey differs from both the black outline and the white fill, so any other colour marks a
        // pixel that was drawn.
        image.fill(QColor(128, 128, 128));
        {
            // The inner block ends the painting before the image is read.
            QPainter painter(&image);
            CDC dc;
            AfxAttachPainter(dc, &painter);
            ASSERT_TRUE(dc.Ellipse(c.l, c.t, c.r, c.b));
        }
        // Starting values outside the 48 by 48 image: if nothing were drawn they would remain and
        // fail the checks below.
        int nLeft = 99, nTop = 99, nRight = -1, nBottom = -1;
        bool bOnlyThree = true;
        for (int y = 0; y < image.height(); ++y)
        {
            for (int x = 0; x < image.width(); ++x)
            {
                QRgb px = image.pixel(x, y);
                if (px == qRgb(128, 128, 128))
                    continue;
                bOnlyThree = bOnlyThree && (px == qRgb(0, 0, 0) || px == qRgb(255, 255, 255));
                nLeft = std::min(nLeft, x);
                nRight = std::max(nRight, x);
                nTop = std::min(nTop, y);
                nBottom = std::max(nBottom, y);
            }
        }
        EXPECT_TRUE(bOnlyThree) << "no blended pixels";
        EXPECT_EQ(nLeft, c.l);
        EXPECT_EQ(nTop, c.t);
        // For {20, 3, 40, 13} the drawn pixels run from 20 to 39 across and from 3 to 12 down.
        EXPECT_EQ(nRight, c.r - 1);
        EXPECT_EQ(nBottom, c.b - 1);
        // Small boxes are left out, as a single pixel has no room for both outline and fill. For
        // {5, 5, 15, 15} the pixel read is (10, 10).
        if (c.r - c.l >= 10)
        {
            EXPECT_EQ(image.pixel((c.l + c.r) / 2, (c.t + c.b) / 2), qRgb(255, 255, 255));
        }
    }
}

// A window whose paint handler notes what it was asked to paint and fills it.
class CPaintWnd : public CWnd
{
public:
    void OnPaint()
    {
        CPaintDC dc(this);
        m_painted.push_back(dc.GetImpl().m_rgnPaint);
        // The right and bottom of a QRect are its last pixels, whereas those of a CRect lie one
        // past them, hence the + 1. QRect(10, 20, 20, 5) ends at 29 and 24 and becomes CRect(10,
        // 20, 30, 25).
        for (const QRect& rc : dc.GetImpl().m_rgnPaint)
            dc.FillSolidRect(CRect(rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1),
                             RGB(0, 0, 255));
    }

    // One region for each paint, so the size also counts the paints.
    std::vector<QRegion> m_painted;

    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPaintWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

// UpdateWindow paints the invalid area at once, and only that; with nothing
// invalid it paints nothing. A paint context made outside a paint draws
// nothing and leaves the area for the paint to come.
TEST(PaintWnd, UpdateWindowPaintsTheInvalidAreaAtOnce)
{
    CPaintWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, "paint", WS_POPUP | WS_VISIBLE, CRect(0, 0, 120, 80), nullptr, 0));
    // Showing a window causes paints of its own. They are waited for and cleared, so that only the
    // paints made by this test are counted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(AfxGetWidget(wnd), TestTimeLimit::LeftMs()));
    QCoreApplication::processEvents();
    wnd.m_painted.clear();

    const CRect rc(10, 20, 30, 25);
    wnd.InvalidateRect(&rc, false);
    {
        CPaintDC dcOutside(&wnd);
        EXPECT_FALSE(dcOutside.IsAttached());
    }
    EXPECT_TRUE(wnd.m_painted.empty()) << "nothing painted before UpdateWindow";
    wnd.UpdateWindow();
    ASSERT_EQ(wnd.m_painted.size(), 1u);
    EXPECT_EQ(wnd.m_painted[0], QRegion(QRect(10, 20, 20, 5)));

    wnd.UpdateWindow();
    // Processing events as well shows that InvalidateRect left no paint in the queue that could
    // repeat the one already done.
    QCoreApplication::processEvents();
    EXPECT_EQ(wnd.m_painted.size(), 1u) << "nothing left to paint";
    wnd.DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
