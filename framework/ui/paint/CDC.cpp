#include "framework/ui/paint/CDC.h"

#include "framework/ui/base/AfxQt.h"
#include "framework/ui/paint/CDCImpl.h"
#include "framework/ui/paint/CPaintRecord.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// Whether the centre of pixel (x, y) of a box nWidth by nHeight lies inside
// the ellipse through the box's outer edges. Exact in integers, so the shape
// is symmetric about both axes of the box (and its diagonal when square).
bool CoversPixel(int x, int y, int nWidth, int nHeight)
{
    const std::int64_t w = nWidth;
    const std::int64_t h = nHeight;
    const std::int64_t dx = 2 * std::int64_t{x} + 1 - w;
    const std::int64_t dy = 2 * std::int64_t{y} + 1 - h;
    return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
}

// The largest ellipse whose picture is made, in pixels each way.
constexpr long long kMaxShapeSize = 1 << 15;

// The pixels of an ellipse of the given size with a one-pixel outline,
// rasterised here rather than by the painter, whose aliased ellipses may
// overshoot the rectangle by a pixel and leave it lopsided. The ellipse covers
// the pixel centres inside it and touches every side of its box, each row
// one run; its outline is the covered pixels with an uncovered pixel above,
// below or beside them, which makes a closed 8-connected ring one pixel wide,
// and the brush fills the rest. Outside pixels are transparent.
QImage RasteriseEllipse(int nWidth, int nHeight, QRgb rgbPen, QRgb rgbBrush)
{
    QImage image(nWidth, nHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The run of row i is nLeft[i] to nWidth - 1 - nLeft[i].
    std::vector<int> nLeft(static_cast<std::size_t>(nHeight));
    for (int i = 0; i < nHeight; ++i)
    {
        int x = 0;
        while (x < (nWidth - 1) / 2 && !CoversPixel(x, i, nWidth, nHeight))
            ++x;
        nLeft[static_cast<std::size_t>(i)] = x;
    }
    // A thin box leaves no pixel centre inside the ellipse at its short
    // ends: the middle rows still reach the sides.
    nLeft[static_cast<std::size_t>((nHeight - 1) / 2)] = 0;
    nLeft[static_cast<std::size_t>(nHeight / 2)] = 0;
    auto covers = [&](int x, int i)
    {
        if (i < 0 || i >= nHeight)
            return false;
        const int nL = nLeft[static_cast<std::size_t>(i)];
        return x >= nL && x <= nWidth - 1 - nL;
    };
    for (int i = 0; i < nHeight; ++i)
    {
        auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(i));
        const int nL = nLeft[static_cast<std::size_t>(i)];
        const int nR = nWidth - 1 - nL;
        for (int x = nL; x <= nR; ++x)
        {
            const bool bEdge = x == nL || x == nR || !covers(x, i - 1) || !covers(x, i + 1);
            pLine[x] = bEdge ? rgbPen : rgbBrush;
        }
    }
    return image;
}

// Whether the box from nLeft, nTop, nWidth by nHeight misses rcClip.
bool Misses(long long nLeft, long long nTop, long long nWidth, long long nHeight,
            const QRect& rcClip)
{
    return nLeft > rcClip.right() || nTop > rcClip.bottom() || nLeft + nWidth <= rcClip.left() ||
           nTop + nHeight <= rcClip.top();
}
} // namespace

bool CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    if (m_pImpl->m_pRecord != nullptr)
        m_pImpl->m_pRecord->Add(
            {CPaintRecord::EKind::Ellipse, x1, y1, x2, y2, m_pImpl->m_clrPen, m_pImpl->m_clrBrush});
    QPainter* pPainter = m_pImpl->m_pPainter;
    if (pPainter == nullptr)
        return m_pImpl->m_pRecord != nullptr;
    const int nLeft = std::min(x1, x2);
    const int nTop = std::min(y1, y2);
    // In 64 bits: corners far apart would overflow an int.
    const long long nWidth64 = std::llabs(static_cast<long long>(x2) - x1);
    const long long nHeight64 = std::llabs(static_cast<long long>(y2) - y1);
    if (nWidth64 < 1 || nHeight64 < 1)
        return true;
    // A paint draws only the shapes that meet the area it paints; the
    // others would be clipped away pixel by pixel.
    if (m_pImpl->m_rcClip &&
        Misses(nLeft, nTop, nWidth64 + 1, nHeight64 + 1, m_pImpl->m_rcClip->adjusted(-1, -1, 1, 1)))
        return true;
    // A shape that misses the device is not drawn; its picture is never made.
    const QTransform& toDevice = pPainter->deviceTransform();
    const QRectF rcMapped = toDevice.mapRect(
        QRectF(nLeft, nTop, static_cast<double>(nWidth64), static_cast<double>(nHeight64)));
    if (pPainter->device() == nullptr ||
        !rcMapped.intersects(
            QRectF(0, 0, pPainter->device()->width() * pPainter->device()->devicePixelRatioF(),
                   pPainter->device()->height() * pPainter->device()->devicePixelRatioF())))
        return true;
    if (nWidth64 > kMaxShapeSize || nHeight64 > kMaxShapeSize)
        return false;
    const int nWidth = static_cast<int>(nWidth64);
    const int nHeight = static_cast<int>(nHeight64);
    // On a scaled screen the box's edges go to device pixels and the ellipse
    // is rasterised there, so that its outline stays one device pixel wide.
    QRect rcDevice(nLeft, nTop, nWidth, nHeight);
    const bool bScaled = toDevice.type() == QTransform::TxScale;
    if (bScaled)
    {
        rcDevice = QRect(QPoint(qRound(rcMapped.left()), qRound(rcMapped.top())),
                         QPoint(qRound(rcMapped.right()) - 1, qRound(rcMapped.bottom()) - 1));
        if (rcDevice.width() < 1 || rcDevice.height() < 1)
            return true;
    }
    // A view draws the same circle many times over: the picture of the last
    // shape is kept and stamped again.
    CDC::Impl::CEllipseCache& cache = m_pImpl->m_ellipse;
    const QRgb rgbPen = pPainter->pen().color().rgba();
    const QRgb rgbBrush = pPainter->brush().color().rgba();
    if (cache.m_image.isNull() || cache.m_nWidth != rcDevice.width() ||
        cache.m_nHeight != rcDevice.height() || cache.m_rgbPen != rgbPen ||
        cache.m_rgbBrush != rgbBrush)
    {
        cache = {rcDevice.width(), rcDevice.height(), rgbPen, rgbBrush,
                 RasteriseEllipse(rcDevice.width(), rcDevice.height(), rgbPen, rgbBrush)};
    }
    if (!bScaled)
    {
        pPainter->drawImage(nLeft, nTop, cache.m_image);
        return true;
    }
    // Stamped one image pixel to one device pixel at the device position:
    // the world transform that, followed by the painter's own scaling,
    // moves the image's origin there and scales it by 1.
    const QTransform world = pPainter->worldTransform();
    pPainter->save();
    pPainter->setWorldTransform(QTransform::fromTranslate(rcDevice.left(), rcDevice.top()) *
                                toDevice.inverted() * world);
    pPainter->drawImage(0, 0, cache.m_image);
    pPainter->restore();
    return true;
}

void CDC::FillSolidRect(const CRect& rect, COLORREF clr)
{
    if (m_pImpl->m_pRecord != nullptr)
        m_pImpl->m_pRecord->Add({CPaintRecord::EKind::Rectangle, rect.left, rect.top, rect.right,
                                 rect.bottom, clr, clr});
    if (QPainter* pPainter = m_pImpl->m_pPainter)
        pPainter->fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(clr));
}

void AfxAttachPainter(CDC& dc, QPainter* pPainter)
{
    dc.GetImpl().Attach(pPainter);
}
