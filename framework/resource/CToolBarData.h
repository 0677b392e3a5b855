#pragma once

#include "framework/core/AfxTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The tool-bar resource: 16-bit words giving the version (1), the image width
// and height, the item count and the item commands; 0 is a separator.
class CToolBarData
{
public:
    static std::optional<CToolBarData> Decode(std::span<const std::uint8_t> data);

    UINT m_nVersion = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<UINT> m_items;
};
