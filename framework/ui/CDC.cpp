#include "framework/ui/CDC.h"

#include "framework/ui/AfxQt.h"
#include "framework/ui/AfxWin.h"
#include "framework/ui/CDCImpl.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
QColor ToQColor(COLORREF clr)
{
    return QColor(static_cast<int>(clr & 0xFF), static_cast<int>((clr >> 8) & 0xFF),
                  static_cast<int>((clr >> 16) & 0xFF));
}
} // namespace

void CDC::Impl::Attach(QPainter* pPainter)
{
    m_pPainter = pPainter;
    if (m_pPainter == nullptr)
        return;
    m_pPainter->setRenderHint(QPainter::Antialiasing, false);
    m_pPainter->setRenderHint(QPainter::TextAntialiasing, true);
    ApplyTools();
}

void CDC::Impl::ApplyTools()
{
    if (m_pPainter == nullptr)
        return;
    // A cosmetic pen: exactly one pixel wide whatever the transformation.
    QPen pen(ToQColor(m_clrPen), 0, Qt::SolidLine);
    m_pPainter->setPen(pen);
    m_pPainter->setBrush(QBrush(ToQColor(m_clrBrush), Qt::SolidPattern));
}

CDC::CDC() : m_pImpl(std::make_unique<Impl>()) {}

CDC::~CDC() = default;

bool CDC::IsAttached() const
{
    return m_pImpl->m_pPainter != nullptr;
}

namespace
{

// The pixels of an ellipse of the given size with a one-pixel outline,
// rasterised here rather than by the painter, whose aliased ellipses may
// overshoot the rectangle by a pixel: a row holds the pixel centres inside the
// ellipse through the rectangle's outer pixel edges. Outside pixels are
// transparent.
// The largest ellipse whose picture is made, in pixels each way.
constexpr long long kMaxShapeSize = 1 << 15;

QImage RasteriseEllipse(int nWidth, int nHeight, QRgb rgbPen, QRgb rgbBrush)
{
    QImage image(nWidth, nHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const double cx = (nWidth - 1) / 2.0;
    const double cy = (nHeight - 1) / 2.0;
    const double rx = nWidth / 2.0;
    const double ry = nHeight / 2.0;
    std::vector<int> spanLeft(static_cast<std::size_t>(nHeight));
    std::vector<int> spanRight(static_cast<std::size_t>(nHeight));
    for (int i = 0; i < nHeight; ++i)
    {
        const double dy = (i - cy) / ry;
        const double w = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        int nL = static_cast<int>(std::ceil(cx - w - 1e-9));
        int nR = static_cast<int>(std::floor(cx + w + 1e-9));
        if (nL > nR)
            nL = nR = static_cast<int>(std::lround(cx));
        spanLeft[static_cast<std::size_t>(i)] = std::max(nL, 0);
        spanRight[static_cast<std::size_t>(i)] = std::min(nR, nWidth - 1);
    }
    auto fill = [&](int y, int nFrom, int nTo, QRgb rgb)
    {
        auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = nFrom; x <= nTo; ++x)
            pLine[x] = rgb;
    };
    for (int i = 0; i < nHeight; ++i)
    {
        const int nL = spanLeft[static_cast<std::size_t>(i)];
        const int nR = spanRight[static_cast<std::size_t>(i)];
        if (i == 0 || i == nHeight - 1)
        {
            fill(i, nL, nR, rgbPen);
            continue;
        }
        // The outline closes the gaps to the wider or narrower rows next to it.
        const int nInnerL = std::min(spanLeft[static_cast<std::size_t>(i - 1)],
                                     spanLeft[static_cast<std::size_t>(i + 1)]);
        const int nInnerR = std::max(spanRight[static_cast<std::size_t>(i - 1)],
                                     spanRight[static_cast<std::size_t>(i + 1)]);
        const int nEdgeL = std::max(nL, nInnerL - 1);
        const int nEdgeR = std::min(nR, nInnerR + 1);
        if (nEdgeL + 1 >= nEdgeR)
        {
            fill(i, nL, nR, rgbPen);
            continue;
        }
        fill(i, nL, nEdgeL, rgbPen);
        fill(i, nEdgeR, nR, rgbPen);
        fill(i, nEdgeL + 1, nEdgeR - 1, rgbBrush);
    }
    return image;
}

} // namespace

bool CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    QPainter* pPainter = m_pImpl->m_pPainter;
    if (pPainter == nullptr)
        return false;
    const int nLeft = std::min(x1, x2);
    const int nTop = std::min(y1, y2);
    // In 64 bits: corners far apart would overflow an int.
    const long long nWidth64 = std::llabs(static_cast<long long>(x2) - x1);
    const long long nHeight64 = std::llabs(static_cast<long long>(y2) - y1);
    if (nWidth64 < 1 || nHeight64 < 1)
        return true;
    // A shape that misses the device is not drawn; its picture is never made.
    const QRectF rcDevice = pPainter->deviceTransform().mapRect(
        QRectF(nLeft, nTop, static_cast<double>(nWidth64), static_cast<double>(nHeight64)));
    if (pPainter->device() == nullptr ||
        !rcDevice.intersects(
            QRectF(0, 0, pPainter->device()->width(), pPainter->device()->height())))
        return true;
    if (nWidth64 > kMaxShapeSize || nHeight64 > kMaxShapeSize)
        return false;
    const int nWidth = static_cast<int>(nWidth64);
    const int nHeight = static_cast<int>(nHeight64);
    // A view draws the same circle many times over: the picture of the last
    // shape is kept and stamped again.
    CDC::Impl::CEllipseCache& cache = m_pImpl->m_ellipse;
    const QRgb rgbPen = pPainter->pen().color().rgba();
    const QRgb rgbBrush = pPainter->brush().color().rgba();
    if (cache.m_image.isNull() || cache.m_nWidth != nWidth || cache.m_nHeight != nHeight ||
        cache.m_rgbPen != rgbPen || cache.m_rgbBrush != rgbBrush)
    {
        cache = {nWidth, nHeight, rgbPen, rgbBrush,
                 RasteriseEllipse(nWidth, nHeight, rgbPen, rgbBrush)};
    }
    pPainter->drawImage(nLeft, nTop, cache.m_image);
    return true;
}

bool CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    QPainter* pPainter = m_pImpl->m_pPainter;
    if (pPainter == nullptr)
        return false;
    int nLeft = std::min(x1, x2);
    int nTop = std::min(y1, y2);
    int nWidth = std::abs(x2 - x1);
    int nHeight = std::abs(y2 - y1);
    if (nWidth < 1 || nHeight < 1)
        return true;
    pPainter->drawRect(QRect(nLeft, nTop, nWidth - 1, nHeight - 1));
    return true;
}

CPoint CDC::MoveTo(int x, int y)
{
    CPoint ptOld = m_pImpl->m_ptCurrent;
    m_pImpl->m_ptCurrent = CPoint(x, y);
    return ptOld;
}

bool CDC::LineTo(int x, int y)
{
    QPainter* pPainter = m_pImpl->m_pPainter;
    if (pPainter == nullptr)
        return false;
    CPoint ptFrom = m_pImpl->m_ptCurrent;
    if (ptFrom != CPoint(x, y))
        pPainter->drawLine(ptFrom.x, ptFrom.y, x, y);
    m_pImpl->m_ptCurrent = CPoint(x, y);
    return true;
}

void CDC::FillSolidRect(const CRect& rect, COLORREF clr)
{
    if (QPainter* pPainter = m_pImpl->m_pPainter)
        pPainter->fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(clr));
}

void CDC::SetPixel(int x, int y, COLORREF clr)
{
    if (QPainter* pPainter = m_pImpl->m_pPainter)
        pPainter->fillRect(QRect(x, y, 1, 1), ToQColor(clr));
}

COLORREF CDC::SetPenColor(COLORREF clr)
{
    COLORREF clrOld = m_pImpl->m_clrPen;
    m_pImpl->m_clrPen = clr;
    m_pImpl->ApplyTools();
    return clrOld;
}

COLORREF CDC::SetBrushColor(COLORREF clr)
{
    COLORREF clrOld = m_pImpl->m_clrBrush;
    m_pImpl->m_clrBrush = clr;
    m_pImpl->ApplyTools();
    return clrOld;
}

int CDC::GetMapMode() const
{
    return MM_TEXT;
}

int CDC::SetMapMode(int nMapMode)
{
    // One unit is one pixel; the other mapping modes are not offered.
    (void)nMapMode;
    return MM_TEXT;
}

void AfxAttachPainter(CDC& dc, QPainter* pPainter)
{
    dc.GetImpl().Attach(pPainter);
}
