#pragma once

#include "framework/core/AfxTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// One block of the string table: strings nBlock * 16 - 16 to nBlock * 16 - 1,
// each stored as a 16-bit count and that many UTF-16 units. A count of 0
// means the number has no string.
class CStringBlock
{
public:
    static constexpr UINT nStrings = 16;

    static std::optional<CStringBlock> Decode(std::span<const std::uint8_t> data);

    // The block that holds string nID, and nID's place in it.
    static UINT BlockOf(UINT nID) { return nID / nStrings + 1; }
    static UINT IndexOf(UINT nID) { return nID % nStrings; }

    std::array<std::optional<std::string>, nStrings> m_strings;
};
