// The view on a scaled screen (QT_SCALE_FACTOR, set for each run of this
// test): points keep the coordinates of the click, and each circle is drawn
// at the screen's own resolution, the same ring that a box of that many
// device pixels gets, with an outline one device pixel wide.
#include "tests/src/ProgramFixture.h"

#include "framework/core/AfxRes.h"
#include "framework/ui/paint/CDC.h"
#include "tests/support/EllipseRing.h"

#include <QPainter>

#include <cmath>
#include <string>

namespace
{

constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;

// The ring that a device context draws in a box of nSize device pixels.
QImage RingOfSize(int nSize, QRgb rgbBackground)
{
    QImage image(nSize, nSize, QImage::Format_RGB32);
    image.fill(rgbBackground);
    QPainter painter(&image);
    CDC dc;
    AfxAttachPainter(dc, &painter);
    dc.Ellipse(0, 0, nSize, nSize);
    return image;
}

class ScaledView : public ProgramTest
{
};

TEST_F(ScaledView, CircleIsARingOfTheScreensPixels)
{
    const double dScale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    ASSERT_DOUBLE_EQ(ViewWidget()->devicePixelRatioF(), dScale) << "the run sets the scale";
    const int nRing = static_cast<int>(std::lround(10 * dScale));
    ASSERT_DOUBLE_EQ(nRing, 10 * dScale) << "a whole number of device pixels";

    // A grey window colour, so that the white fill stands out.
    QPalette pal = ViewWidget()->palette();
    pal.setColor(QPalette::Base, QColor(128, 128, 128));
    ViewWidget()->setPalette(pal);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW); // erases the view
    const QPoint pt(40, 30);
    Click(pt);
    EXPECT_EQ(Doc()->m_pt[0], CPoint(pt.x(), pt.y())) << "stored as clicked";

    const QImage image = Picture();
    const QRgb rgbBase = ViewWidget()->palette().color(QPalette::Base).rgb();
    // The painted pixels around the point, in device pixels.
    const QRect rcSearch(QPointF((pt.x() - 12) * dScale, (pt.y() - 12) * dScale).toPoint(),
                         QPointF((pt.x() + 12) * dScale, (pt.y() + 12) * dScale).toPoint());
    QRect rcPainted;
    for (int y = rcSearch.top(); y <= rcSearch.bottom(); ++y)
        for (int x = rcSearch.left(); x <= rcSearch.right(); ++x)
            if (image.pixel(x, y) != rgbBase)
                rcPainted |= QRect(x, y, 1, 1);
    ASSERT_EQ(rcPainted.size(), QSize(nRing, nRing));
    EXPECT_LE(std::abs(rcPainted.left() - (pt.x() - 5) * dScale), 1.0);
    EXPECT_LE(std::abs(rcPainted.top() - (pt.y() - 5) * dScale), 1.0);

    const QImage ring = image.copy(rcPainted.adjusted(-1, -1, 1, 1));
    EXPECT_EQ(CheckEllipseRing(ring, QRect(1, 1, nRing, nRing), {rgbBase, kBlack, kWhite}), "");
    EXPECT_EQ(image.copy(rcPainted), RingOfSize(nRing, rgbBase))
        << "the ring of a " << nRing << "-pixel box";
}

} // namespace
