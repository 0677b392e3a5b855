/*
 * Decodes a tool-bar resource with one forward pass through CResReader, giving nothing when the
 * version is not 1 or the data is too short.
 */
#include "framework/resource/CToolBarData.h"

#include "framework/resource/CResReader.h"

std::optional<CToolBarData> CToolBarData::Decode(std::span<const std::uint8_t> data)
{
    CToolBarData bar;
    try
    {
        CResReader reader(data);
        bar.m_nVersion = reader.Word();
        CResReader::Check(bar.m_nVersion == 1);
        bar.m_nWidth = reader.Word();
        bar.m_nHeight = reader.Word();
        std::uint16_t nCount = reader.Word();
        // Each command takes 2 bytes, so 3 items need 6.
        CResReader::Check(reader.Remaining() >= 2u * nCount);
        for (std::uint16_t i = 0; i < nCount; ++i)
            bar.m_items.push_back(reader.Word());
    }
    catch (const CResReader::CDamaged&)
    {
        return std::nullopt;
    }
    return bar;
}
