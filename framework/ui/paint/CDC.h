#pragma once

#include "framework/core/CPoint.h"
#include "framework/core/CRect.h"

#include <cstdint>
#include <memory>
#include <string>

// A colour as 0x00BBGGRR.
using COLORREF = std::uint32_t;
constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b)
{
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

// A device context: drawing on a window (or an image) with the classic
// defaults, a black solid pen one pixel wide, a white solid brush, one unit
// per pixel, and no antialiasing. Rectangles hold their left and top
// edge but not their right and bottom edge.
class CDC
{
public:
    CDC();
    virtual ~CDC();

    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Whether the context is attached to something to draw on.
    bool IsAttached() const;

    // Outlines with the pen and fills with the brush the ellipse that fits
    // the rectangle: a 10 by 10 rectangle gives a circle 10 pixels across.
    bool Ellipse(int x1, int y1, int x2, int y2);
    bool Ellipse(const CRect& rect)
    {
        return Ellipse(rect.left, rect.top, rect.right, rect.bottom);
    }
    void FillSolidRect(const CRect& rect, COLORREF clr);

    // The paint target, defined by the Qt layer (framework/ui/paint/CDC.cpp).
    struct Impl;
    Impl& GetImpl() { return *m_pImpl; }
    const Impl& GetImpl() const { return *m_pImpl; }

private:
    std::unique_ptr<Impl> m_pImpl;
};
