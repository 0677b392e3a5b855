#pragma once

// The Qt side of a device context: the painter it draws with and its tools.

#include "framework/ui/paint/CDC.h"

#include <QImage>
#include <QRegion>

#include <memory>
#include <optional>

class CPaintRecord;
class QPainter;

struct CDC::Impl
{
    QPainter* m_pPainter = nullptr;
    COLORREF m_clrPen = RGB(0, 0, 0);
    COLORREF m_clrBrush = RGB(255, 255, 255);
    QRegion m_rgnPaint; // a paint context: the area it paints
    // A paint context: where its operations are recorded, and the box of
    // the area it paints, outside which nothing need be drawn.
    CPaintRecord* m_pRecord = nullptr;
    std::optional<QRect> m_rcClip;

    // The picture of the last ellipse drawn, with what it was drawn for.
    struct CEllipseCache
    {
        int m_nWidth = 0;
        int m_nHeight = 0;
        QRgb m_rgbPen = 0;
        QRgb m_rgbBrush = 0;
        QImage m_image;
    };
    CEllipseCache m_ellipse;

    // Draws with pPainter from now on, with the context's tools.
    void Attach(QPainter* pPainter);
    void ApplyTools();
};
