#pragma once

#include <cstdint>

// A point in client coordinates: pixels, origin at the top left, y downwards.
struct CPoint
{
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(std::int32_t nX, std::int32_t nY) : x(nX), y(nY) {}

    friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
};
