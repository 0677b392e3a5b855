/*
 * Decodes a string table block by reading its 16 slots in order; damage in one slot rejects the
 * block.
 */
#include "framework/resource/CStringBlock.h"

#include "framework/resource/CResReader.h"

#include <vector>

std::optional<CStringBlock> CStringBlock::Decode(std::span<const std::uint8_t> data)
{
    CStringBlock block;
    try
    {
        CResReader reader(data);
        for (auto& str : block.m_strings)
        {
            std::uint16_t nCount = reader.Word();
            // The slot stays nullopt, so callers can tell an unused number from a text.
            if (nCount == 0)
                continue;
            // Checked before the buffer is allocated.
            CResReader::Check(reader.Remaining() >= 2u * nCount);
            std::vector<char16_t> units(nCount);
            for (auto& unit : units)
                unit = static_cast<char16_t>(reader.Word());
            str = AfxUtf16ToUtf8(units);
        }
    }
    catch (const CResReader::CDamaged&)
    {
        return std::nullopt;
    }
    return block;
}
