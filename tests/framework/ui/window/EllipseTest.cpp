// The ellipse of a device context, read pixel by pixel: a closed ring of
// pen pixels, 8-connected and one pixel wide wherever the box leaves room,
// symmetric in its box and filled exactly, at one unit per pixel and at the
// resolution of a scaled device.
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/paint/CDC.h"
#include "tests/support/EllipseRing.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <string>

namespace
{

constexpr QRgb kGrey = 0xFF808080u;
constexpr CRingColours kColours = {kGrey, 0xFF000000u, 0xFFFFFFFFu};

// An image with an ellipse drawn in (l, t, w, h) and a margin of 3 around it,
// painted with a device pixel ratio (the image is that many times larger).
QImage DrawEllipse(int nWidth, int nHeight, qreal dRatio = 1.0)
{
    const int l = 3;
    const int t = 3;
    QImage image(qRound((nWidth + 6) * dRatio), qRound((nHeight + 6) * dRatio),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(dRatio);
    image.fill(kGrey);
    QPainter painter(&image);
    CDC dc;
    AfxAttachPainter(dc, &painter);
    EXPECT_TRUE(dc.Ellipse(l, t, l + nWidth, t + nHeight));
    painter.end();
    return image;
}

std::string Ascii(const QImage& image, const QRect& rc)
{
    std::string str;
    for (int y = rc.top(); y <= rc.bottom(); ++y)
    {
        for (int x = rc.left(); x <= rc.right(); ++x)
        {
            const QRgb rgb = image.pixel(x, y);
            str += rgb == kColours.rgbPen ? '#' : rgb == kColours.rgbBrush ? 'o' : '.';
        }
        str += '\n';
    }
    return str;
}

struct BoxCase
{
    int nWidth;
    int nHeight;
};

const BoxCase kBoxes[] = {
    // Degenerate boxes: all outline, or a single pixel of fill.
    {1, 1},
    {2, 2},
    {3, 3},
    {1, 3},
    {3, 1},
    {2, 3},
    {3, 2},
    {1, 7},
    {7, 2},
    {2, 9},
    {10, 3},
    // Circles, odd and even.
    {4, 4},
    {5, 5},
    {6, 6},
    {7, 7},
    {9, 9},
    {10, 10},
    {11, 11},
    {16, 16},
    {20, 20},
    {21, 21},
    {31, 31},
    {50, 50},
    // Ellipses, wide and tall.
    {20, 10},
    {10, 4},
    {4, 10},
    {15, 7},
    {7, 15},
    {30, 5},
    {13, 40},
    {64, 33}};

TEST(Ellipse, RingIsClosedThinSymmetricAndFilledForEveryBox)
{
    for (const BoxCase& box : kBoxes)
    {
        SCOPED_TRACE(std::to_string(box.nWidth) + "x" + std::to_string(box.nHeight));
        const QImage image = DrawEllipse(box.nWidth, box.nHeight);
        const QRect rcBox(3, 3, box.nWidth, box.nHeight);
        EXPECT_EQ(CheckEllipseRing(image, rcBox, kColours), "") << Ascii(image, rcBox);
    }
}

// The circle of a point: the ring meets itself at the diagonals, where the
// second row's outline runs on to the top run.
TEST(Ellipse, CircleOfAPointIsTheClassicTenPixelRing)
{
    const QImage image = DrawEllipse(10, 10);
    EXPECT_EQ(Ascii(image, QRect(3, 3, 10, 10)), "...####...\n"
                                                 ".##oooo##.\n"
                                                 ".#oooooo#.\n"
                                                 "#oooooooo#\n"
                                                 "#oooooooo#\n"
                                                 "#oooooooo#\n"
                                                 "#oooooooo#\n"
                                                 ".#oooooo#.\n"
                                                 ".##oooo##.\n"
                                                 "...####...\n");
}

// On a device with more pixels per unit the box covers more device pixels
// and the ring is drawn there, still one device pixel wide.
TEST(Ellipse, ScaledDeviceGetsARingAtItsOwnResolution)
{
    struct ScaleCase
    {
        qreal dRatio;
        QRect rcDevice; // the box (3, 3, 10, 10) on the device
    };
    const ScaleCase cases[] = {
        {2.0, QRect(6, 6, 20, 20)},
        {1.5, QRect(5, 5, 15, 15)}, // edges 4.5 and 19.5 round to 5 and 20
        {3.0, QRect(9, 9, 30, 30)},
    };
    for (const ScaleCase& c : cases)
    {
        SCOPED_TRACE(c.dRatio);
        QImage image = DrawEllipse(10, 10, c.dRatio);
        image.setDevicePixelRatio(1.0);
        EXPECT_EQ(CheckEllipseRing(image, c.rcDevice, kColours), "") << Ascii(image, c.rcDevice);
    }
}

} // namespace
