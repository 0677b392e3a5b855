#include "framework/ui/AfxQt.h"

#include "framework/resource/AfxResource.h"

#include <QImage>
#include <QPixmap>

QIcon AfxLoadQIcon(UINT nID)
{
    QIcon icon;
    for (const CDib& dib : AfxLoadIconImages(nID))
    {
        if (dib.m_nWidth <= 0 || dib.m_nHeight <= 0)
            continue;
        std::vector<std::uint32_t> argb = dib.ToArgb();
        QImage image(dib.m_nWidth, dib.m_nHeight, QImage::Format_ARGB32);
        for (int y = 0; y < dib.m_nHeight; ++y)
        {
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
