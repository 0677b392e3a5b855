#pragma once

#include "framework/core/AfxTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// An icon group directory: reserved 0, type 1, count, then 14-byte entries
// that give each image's size and colours and name its icon resource.
class CIconGroup
{
public:
    struct Entry
    {
        int m_nWidth = 0; // 0 in the resource means 256
        int m_nHeight = 0;
        int m_nColorCount = 0;
        int m_nPlanes = 0;
        int m_nBitCount = 0;
        std::uint32_t m_nBytesInRes = 0;
        UINT m_nID = 0;
    };

    static std::optional<CIconGroup> Decode(std::span<const std::uint8_t> data);

    UINT m_nType = 0;
    std::vector<Entry> m_entries;
};
