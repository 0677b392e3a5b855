#pragma once

#include "framework/core/CPoint.h"

#include <cstdint>
#include <vector>

// The point file of these points: the count, then x and y of each point,
// little-endian 32-bit integers.
inline std::vector<unsigned char> AfxPointFileBytes(const std::vector<CPoint>& points)
{
    std::vector<unsigned char> bytes;
    auto put = [&](std::int32_t n)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(n) >> (8 * i)));
    };
    put(static_cast<std::int32_t>(points.size()));
    for (const CPoint& pt : points)
    {
        put(pt.x);
        put(pt.y);
    }
    return bytes;
}
