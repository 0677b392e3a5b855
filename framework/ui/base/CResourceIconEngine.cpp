/*
 * Serves an icon group through an inner QIcon that is filled on first use. The drawing and size
 * calls go through Decoded, which loads the images once and keeps them in m_icon. isNull does not
 * decode, so asking it stays cheap.
 */
#include "framework/ui/base/CResourceIconEngine.h"

#include "framework/core/AfxRes.h"
#include "framework/resource/AfxResource.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <atomic>

namespace
{
std::atomic<int> g_nDecoded{0};
} // namespace

CResourceIconEngine::CResourceIconEngine(UINT nID)
    : m_nID(nID), m_bExists(AfxFindResource(RT_GROUP_ICON, nID).has_value())
{
}

QIcon& CResourceIconEngine::Decoded()
{
    if (m_icon)
        return *m_icon;
    ++g_nDecoded;
    // Set before loading, so a group that yields no images leaves an empty icon and is not loaded
    // again.
    QIcon& icon = m_icon.emplace();
    for (const CDib& dib : AfxLoadIconImages(m_nID))
    {
        if (dib.m_nWidth <= 0 || dib.m_nHeight <= 0)
            continue;
        std::vector<std::uint32_t> argb = dib.ToArgb();
        QImage image(dib.m_nWidth, dib.m_nHeight, QImage::Format_ARGB32);
        for (int y = 0; y < dib.m_nHeight; ++y)
        {
            // The source rows follow each other without padding: at width 16, pixel x 3 of row 2
            // is argb[2 * 16 + 3], or argb[35].
            auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < dib.m_nWidth; ++x)
                pLine[x] =
                    argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(dib.m_nWidth) +
                         static_cast<std::size_t>(x)];
        }
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QPixmap CResourceIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return Decoded().pixmap(size, mode, state);
}

void CResourceIconEngine::paint(QPainter* pPainter, const QRect& rect, QIcon::Mode mode,
                                QIcon::State state)
{
    Decoded().paint(pPainter, rect, Qt::AlignCenter, mode, state);
}

QSize CResourceIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return Decoded().actualSize(size, mode, state);
}

QList<QSize> CResourceIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return Decoded().availableSizes(mode, state);
}

QPixmap CResourceIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                          qreal scale)
{
    return Decoded().pixmap(size, scale, mode, state);
}

bool CResourceIconEngine::isNull()
{
    // Before decoding, only the group's presence counts; afterwards a group without usable images
    // is null too.
    return m_icon ? m_icon->isNull() : !m_bExists;
}

QString CResourceIconEngine::key() const
{
    return QStringLiteral("CResourceIconEngine");
}

QIconEngine* CResourceIconEngine::clone() const
{
    // A copy made after decoding takes the images along; one made earlier decodes for itself and
    // is counted again.
    return new CResourceIconEngine(*this);
}

int CResourceIconEngine::GetDecodedCount()
{
    return g_nDecoded;
}
