#pragma once

// Checks on the picture of one outlined and filled ellipse: the ring of pen
// pixels is closed (no path through side-by-side pixels leads from the fill
// to the outside; the ring itself is 8-connected), one pixel wide (every pen
// pixel touches the outside), symmetric about the centre lines of its box
// (and its diagonal when the box is square), the brush fills exactly what
// the ring encloses, the shape touches every side of its box and no more,
// and its area is that of the ellipse give or take its rim.

#include <QImage>
#include <QRect>

#include <cmath>
#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct CRingColours
{
    QRgb rgbBackground;
    QRgb rgbPen;
    QRgb rgbBrush;
};

// The faults found in the box rcBox of the image, one line each; empty when
// the ring is good. The image must have at least one background pixel around
// the box on every side.
inline std::string CheckEllipseRing(const QImage& imageIn, const QRect& rcBox,
                                    const CRingColours& colours)
{
    const QImage image = imageIn.convertToFormat(QImage::Format_RGB32);
    std::ostringstream faults;
    // Each kind of fault once, at its first place, with how often it occurs.
    std::map<std::string, std::pair<QPoint, int>> found;
    std::vector<std::string> order;
    auto note = [&](const std::string& strKind, int x, int y)
    {
        auto [it, bNew] = found.try_emplace(strKind, QPoint(x, y), 0);
        ++it->second.second;
        if (bNew)
            order.push_back(strKind);
    };
    const QRect rcImage = image.rect();
    if (!rcImage.adjusted(1, 1, -1, -1).contains(rcBox))
        return "the box must lie inside the picture with a margin\n";
    const QRgb bg = colours.rgbBackground | 0xFF000000u;
    const QRgb pen = colours.rgbPen | 0xFF000000u;
    const QRgb brush = colours.rgbBrush | 0xFF000000u;
    auto at = [&](int x, int y) { return image.pixel(x, y); };

    // Colours, and the extent of what was painted.
    QRect rcPainted;
    int nArea = 0;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            const QRgb rgb = at(x, y);
            if (rgb == bg)
                continue;
            if (rgb != pen && rgb != brush)
            {
                faults << "pixel " << x << "," << y << " has another colour\n";
                return faults.str();
            }
            rcPainted |= QRect(x, y, 1, 1);
            ++nArea;
        }
    }
    if (rcPainted != rcBox)
    {
        faults << "painted " << rcPainted.x() << "," << rcPainted.y() << " " << rcPainted.width()
               << "x" << rcPainted.height() << " instead of the whole box\n";
        return faults.str();
    }

    // The outside: what side-by-side steps over non-pen pixels reach from the
    // picture's border.
    std::vector<char> outside(static_cast<std::size_t>(image.width() * image.height()), 0);
    auto index = [&](int x, int y) { return static_cast<std::size_t>(y * image.width() + x); };
    std::deque<QPoint> queue;
    for (int x = 0; x < image.width(); ++x)
    {
        queue.emplace_back(x, 0);
        queue.emplace_back(x, image.height() - 1);
    }
    for (int y = 0; y < image.height(); ++y)
    {
        queue.emplace_back(0, y);
        queue.emplace_back(image.width() - 1, y);
    }
    while (!queue.empty())
    {
        const QPoint pt = queue.front();
        queue.pop_front();
        if (!rcImage.contains(pt) || outside[index(pt.x(), pt.y())] != 0 ||
            at(pt.x(), pt.y()) == pen)
            continue;
        outside[index(pt.x(), pt.y())] = 1;
        for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            queue.push_back(pt + d);
    }
    auto isOutside = [&](int x, int y)
    { return rcImage.contains(x, y) && outside[index(x, y)] != 0; };

    for (int y = rcBox.top(); y <= rcBox.bottom(); ++y)
    {
        for (int x = rcBox.left(); x <= rcBox.right(); ++x)
        {
            const QRgb rgb = at(x, y);
            if (rgb == brush && isOutside(x, y))
                note("the ring is open: the fill meets the outside", x, y);
            if (rgb == bg && !isOutside(x, y))
                note("unfilled pixel inside the ring", x, y);
            if (rgb == pen && !isOutside(x - 1, y) && !isOutside(x + 1, y) &&
                !isOutside(x, y - 1) && !isOutside(x, y + 1))
                note("the ring is thicker than one pixel", x, y);
        }
    }

    // One run per row and per column: the shape has no notches.
    auto countRuns = [&](QPoint ptStart, QPoint step, int nLength)
    {
        int nRuns = 0;
        bool bIn = false;
        for (int i = 0; i < nLength; ++i)
        {
            const QPoint pt = ptStart + step * i;
            const bool bPainted = at(pt.x(), pt.y()) != bg;
            nRuns += bPainted && !bIn ? 1 : 0;
            bIn = bPainted;
        }
        return nRuns;
    };
    for (int y = rcBox.top(); y <= rcBox.bottom(); ++y)
        if (countRuns(QPoint(rcBox.left(), y), QPoint(1, 0), rcBox.width()) != 1)
            note("a row is not one run", 0, y);
    for (int x = rcBox.left(); x <= rcBox.right(); ++x)
        if (countRuns(QPoint(x, rcBox.top()), QPoint(0, 1), rcBox.height()) != 1)
            note("a column is not one run", x, 0);

    // Symmetry about the box's centre lines and, for a square, its diagonal.
    for (int dy = 0; dy < rcBox.height(); ++dy)
    {
        for (int dx = 0; dx < rcBox.width(); ++dx)
        {
            const QRgb rgb = at(rcBox.left() + dx, rcBox.top() + dy);
            const int mx = rcBox.width() - 1 - dx;
            const int my = rcBox.height() - 1 - dy;
            if (rgb != at(rcBox.left() + mx, rcBox.top() + dy))
                note("not symmetric left to right", dx, dy);
            if (rgb != at(rcBox.left() + dx, rcBox.top() + my))
                note("not symmetric top to bottom", dx, dy);
            if (rcBox.width() == rcBox.height() && rgb != at(rcBox.left() + dy, rcBox.top() + dx))
                note("not symmetric about the diagonal", dx, dy);
        }
    }

    for (const std::string& strKind : order)
    {
        const auto& [pt, nCount] = found[strKind];
        faults << strKind << ": " << nCount << " times, first at " << pt.x() << "," << pt.y()
               << "\n";
    }
    const double dArea = M_PI * rcBox.width() * rcBox.height() / 4.0;
    if (std::abs(nArea - dArea) > (rcBox.width() + rcBox.height()) / 2.0)
        faults << "area " << nArea << " is far from the ellipse's " << dArea << "\n";
    return faults.str();
}
