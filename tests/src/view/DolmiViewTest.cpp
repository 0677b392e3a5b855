#include "tests/src/ProgramFixture.h"

#include "framework/core/AfxRes.h"

#include <QExposeEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWindow>

#include <climits>
#include <functional>
#include <vector>

namespace
{

constexpr QRgb kBlack = 0xFF000000;

bool IsBlack(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == kBlack;
}

// The outline's extent on the row and the column through the centre.
struct Extent
{
    int nLeft = -1, nRight = -1, nTop = -1, nBottom = -1;
};

Extent OutlineAround(const QImage& image, QPoint pt)
{
    Extent e;
    for (int x = std::max(0, pt.x() - 8); x <= std::min(image.width() - 1, pt.x() + 8); ++x)
    {
        if (IsBlack(image, x, pt.y()))
        {
            if (e.nLeft < 0)
                e.nLeft = x;
            e.nRight = x;
        }
    }
    for (int y = std::max(0, pt.y() - 8); y <= std::min(image.height() - 1, pt.y() + 8); ++y)
    {
        if (IsBlack(image, pt.x(), y))
        {
            if (e.nTop < 0)
                e.nTop = y;
            e.nBottom = y;
        }
    }
    return e;
}

class DolmiView : public ProgramTest
{
protected:
    void ExpectCircleAt(const QImage& image, QPoint pt)
    {
        Extent e = OutlineAround(image, pt);
        // 10 pixels across: x - 5 to x + 4, y - 5 to y + 4.
        EXPECT_EQ(e.nLeft, pt.x() - 5) << "at " << pt.x() << "," << pt.y();
        EXPECT_EQ(e.nRight, pt.x() + 4) << "at " << pt.x() << "," << pt.y();
        EXPECT_EQ(e.nTop, pt.y() - 5) << "at " << pt.x() << "," << pt.y();
        EXPECT_EQ(e.nBottom, pt.y() + 4) << "at " << pt.x() << "," << pt.y();
        EXPECT_EQ(image.pixel(pt), 0xFFFFFFFFu) << "the disc is white inside";
    }
};

TEST_F(DolmiView, EmptyViewShowsOnlyTheWindowColour)
{
    QImage image = Picture();
    QRgb base = ViewWidget()->palette().color(QPalette::Base).rgb();
    ASSERT_GT(image.width(), 50);
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            ASSERT_EQ(image.pixel(x, y), base) << x << "," << y;
}

TEST_F(DolmiView, ClicksAddPointsInOrderAndDrawTheirCircles)
{
    const std::vector<QPoint> clicks = {{30, 40}, {100, 60}, {30, 40}, {61, 23}};
    EXPECT_FALSE(Doc()->IsModified());
    for (QPoint pt : clicks)
        Click(pt);
    ASSERT_EQ(Doc()->m_nCount, static_cast<int>(clicks.size()));
    for (std::size_t i = 0; i < clicks.size(); ++i)
        EXPECT_EQ(Doc()->m_pt[i], CPoint(clicks[i].x(), clicks[i].y())) << i;
    EXPECT_TRUE(Doc()->IsModified());

    QImage image = Picture();
    for (QPoint pt : clicks)
        ExpectCircleAt(image, pt);
}

TEST_F(DolmiView, PressWithModifiersAddsAPointToo)
{
    Press(Qt::LeftButton, {20, 20}, Qt::ShiftModifier);
    Release(Qt::LeftButton, {20, 20}, Qt::ShiftModifier);
    Press(Qt::LeftButton, {40, 20}, Qt::ControlModifier);
    Release(Qt::LeftButton, {40, 20}, Qt::ControlModifier);
    EXPECT_EQ(Doc()->m_nCount, 2);
}

TEST_F(DolmiView, DoubleClickAddsOnePointAndTripleClickTwo)
{
    const QPoint pt(50, 50);
    // A double click as the window system delivers it: press, release, the
    // double-click press, release.
    Press(Qt::LeftButton, pt);
    Release(Qt::LeftButton, pt);
    DoublePress(pt);
    Release(Qt::LeftButton, pt);
    EXPECT_EQ(Doc()->m_nCount, 1);

    // A third press makes it a triple click: one more point.
    Press(Qt::LeftButton, pt);
    Release(Qt::LeftButton, pt);
    EXPECT_EQ(Doc()->m_nCount, 2);
}

TEST_F(DolmiView, OtherButtonsReleasesAndMovesAddNothing)
{
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
    {
        Press(button, {30, 30});
        Release(button, {30, 30});
    }
    Release(Qt::LeftButton, {35, 35});
    QTest::mouseMove(ViewWidget(), QPoint(60, 60) + ClientOrigin());
    QTest::mouseMove(ViewWidget(), QPoint(70, 65) + ClientOrigin());
    EXPECT_EQ(Doc()->m_nCount, 0);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(CountBlack(Picture()), 0);
}

TEST_F(DolmiView, TheHundredAndFirstClickAddsNothing)
{
    for (int i = 0; i < 100; ++i)
        Click(QPoint(10 + (i % 20) * 8, 10 + (i / 20) * 8));
    EXPECT_EQ(Doc()->m_nCount, 100);
    // Saved, say: the click that adds nothing changes nothing to save.
    Doc()->SetModifiedFlag(false);
    Click(QPoint(10, 50));
    EXPECT_EQ(Doc()->m_nCount, 100);
    EXPECT_EQ(Doc()->m_pt[99], CPoint(10 + 19 * 8, 10 + 4 * 8));
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(DolmiView, ClickRedrawsWithoutErasingAndNewErases)
{
    Click({40, 40});
    Picture();
    // Move the stored point behind the view's back: a redraw without erase
    // draws the new place over the old picture, which keeps the old circle.
    Doc()->m_pt[0] = CPoint(120, 40);
    View()->InvalidateRect(nullptr, false);
    QImage kept = Picture();
    ExpectCircleAt(kept, {40, 40});
    ExpectCircleAt(kept, {120, 40});

    // New empties the document and erases the whole view (the click is
    // given up first, so that no question stands in the way).
    Doc()->SetModifiedFlag(false);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    EXPECT_EQ(Doc()->m_nCount, 0);
    EXPECT_EQ(CountBlack(Picture()), 0);
}

// The document loses its points behind the view's back, as a failed Open
// leaves it: what the view shows changes only where it is painted next, and
// how it is painted there decides whether the old circles stay.
TEST_F(DolmiView, OnlyPaintingWithoutEraseKeepsOldCircles)
{
    struct Case
    {
        const char* szWhat;
        std::function<void(const QRect& rcClient)> repaintLeftPart;
        bool bOldCircleStays;
    };
    const Case cases[] = {
        {"the window system uncovers the part",
         [this](const QRect& rcClient)
         {
             QExposeEvent expose(InWindow(rcClient));
             QCoreApplication::sendEvent(MainWindow()->windowHandle(), &expose);
         },
         false},
        {"the window system uncovers the part of the shown window, as a paint event",
         [this](const QRect& rcClient)
         {
             QPaintEvent paint(InWindow(rcClient));
             QCoreApplication::sendEvent(MainWindow()->windowHandle(), &paint);
         },
         false},
        {"Qt repaints the part of the widget",
         [this](const QRect& rcClient)
         { ViewWidget()->update(rcClient.translated(ClientOrigin())); },
         false},
        {"the part is invalidated with erase and then without",
         [this](const QRect& rcClient)
         {
             CRect rc(rcClient.left(), rcClient.top(), rcClient.right() + 1, rcClient.bottom() + 1);
             View()->InvalidateRect(&rc, true);
             View()->InvalidateRect(&rc, false);
         },
         false},
        {"the part is invalidated without erase",
         [this](const QRect& rcClient)
         {
             CRect rc(rcClient.left(), rcClient.top(), rcClient.right() + 1, rcClient.bottom() + 1);
             View()->InvalidateRect(&rc, false);
         },
         true},
    };
    const QPoint ptLeft(40, 40);
    const QPoint ptRight(160, 40);
    ASSERT_GT(ViewWidget()->contentsRect().width(), 200);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        Doc()->SetModifiedFlag(false); // the last case's clicks go without a question
        Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
        Click(ptLeft);
        Click(ptRight);
        Picture();
        Doc()->m_nCount = 0;
        QImage stale = Picture();
        ExpectCircleAt(stale, ptLeft);
        ExpectCircleAt(stale, ptRight);

        c.repaintLeftPart(QRect(0, 0, 100, 80));
        QImage image = Picture();
        ExpectCircleAt(image, ptRight); // not painted since
        if (c.bOldCircleStays)
            ExpectCircleAt(image, ptLeft);
        else
            EXPECT_EQ(CountBlack(image.copy(0, 0, 100, 80)), 0);
    }
}

TEST_F(DolmiView, PointNearTheEdgeIsClipped)
{
    Click({2, 3});
    QImage image = Picture();
    EXPECT_TRUE(IsBlack(image, 6, 3)); // the right edge, x + 4
    EXPECT_TRUE(IsBlack(image, 2, 7)); // the bottom edge, y + 4
    EXPECT_EQ(Doc()->m_pt[0], CPoint(2, 3));
}

// The view's sunken edge is outside its client area: presses, double clicks
// and releases on it add nothing, while the first and last client pixels do,
// with client coordinates.
TEST_F(DolmiView, PressesOnTheSunkenEdgeAddNothing)
{
    QFrame* pWidget = ViewWidget();
    const QRect rcClient = pWidget->contentsRect();
    ASSERT_GT(rcClient.left(), 0) << "the view has an edge";
    const QRect rcWidget = pWidget->rect();
    const struct
    {
        QPoint ptWidget; // in the widget, edge included
        bool bAdds;
    } cases[] = {
        // (0, 0) would be the centre for QTest: one pixel below it.
        {QPoint(0, 1), false},
        {QPoint(rcClient.left() - 1, rcClient.center().y()), false},
        {QPoint(rcClient.center().x(), rcClient.top() - 1), false},
        {QPoint(rcClient.right() + 1, rcClient.center().y()), false},
        {QPoint(rcClient.center().x(), rcClient.bottom() + 1), false},
        {rcWidget.bottomRight(), false},
        {rcClient.topLeft(), true},
        {rcClient.bottomRight(), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.ptWidget.x()).arg(c.ptWidget.y()).toStdString());
        Doc()->m_nCount = 0;
        QTest::mousePress(pWidget, Qt::LeftButton, {}, c.ptWidget);
        QTest::mouseRelease(pWidget, Qt::LeftButton, {}, c.ptWidget);
        QMouseEvent dblClick(QEvent::MouseButtonDblClick, QPointF(c.ptWidget),
                             pWidget->mapToGlobal(QPointF(c.ptWidget)), Qt::LeftButton,
                             Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pWidget, &dblClick);
        Settle();
        if (!c.bAdds)
        {
            EXPECT_EQ(Doc()->m_nCount, 0);
            continue;
        }
        // The press adds one point; the double click, which the view's class
        // takes as such, adds none.
        ASSERT_EQ(Doc()->m_nCount, 1);
        const QPoint ptClient = c.ptWidget - rcClient.topLeft();
        EXPECT_EQ(Doc()->m_pt[0], CPoint(ptClient.x(), ptClient.y()));
    }
}

// Points near the integer limits, as a point file may hold them, lie far
// outside the window: painting them draws nothing and overflows nothing (the
// sanitizer build checks the arithmetic), and the points keep their values.
TEST_F(DolmiView, PointsNearTheIntegerLimitsDrawNothing)
{
    const CPoint extremes[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, 20},
                               {20, INT_MAX},      {INT_MAX - 4, 0},   {INT_MIN + 4, 0}};
    int nCount = 0;
    for (const CPoint& pt : extremes)
        Doc()->m_pt[nCount++] = pt;
    Doc()->m_nCount = nCount;
    View()->Invalidate(true);
    EXPECT_EQ(CountBlack(Picture()), 0);
    for (int i = 0; i < nCount; ++i)
        EXPECT_EQ(Doc()->m_pt[i], extremes[i]);

    // Beside them, a point in the window is drawn as usual.
    Click({30, 40});
    ExpectCircleAt(Picture(), {30, 40});
}

} // namespace
