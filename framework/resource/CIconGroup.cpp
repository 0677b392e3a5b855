/*
 * Turns the bytes of an icon group directory into a list of entries, reading front to back through
 * one CResReader. A failed check or a read past the end throws CDamaged, which is caught here, so
 * a caller gets the whole group or nothing.
 */
#include "framework/resource/CIconGroup.h"

#include "framework/resource/CResReader.h"

std::optional<CIconGroup> CIconGroup::Decode(std::span<const std::uint8_t> data)
{
    CIconGroup group;
    try
    {
        CResReader reader(data);
        CResReader::Check(reader.Word() == 0);
        group.m_nType = reader.Word();
        CResReader::Check(group.m_nType == 1);
        std::uint16_t nCount = reader.Word();
        // Dividing avoids a product. With 27 bytes left the quotient is 1, so a count of 2 fails
        // before any entry is read.
        CResReader::Check(reader.Remaining() / 14 >= nCount);
        for (std::uint16_t i = 0; i < nCount; ++i)
        {
            Entry entry;
            std::uint8_t nWidth = reader.Byte();
            std::uint8_t nHeight = reader.Byte();
            // A size byte cannot hold 256, so 0 stands for it.
            entry.m_nWidth = nWidth == 0 ? 256 : nWidth;
            entry.m_nHeight = nHeight == 0 ? 256 : nHeight;
            entry.m_nColorCount = reader.Byte();
            reader.Byte();
            entry.m_nPlanes = reader.Word();
            entry.m_nBitCount = reader.Word();
            entry.m_nBytesInRes = reader.DWord();
            entry.m_nID = reader.Word();
            group.m_entries.push_back(entry);
        }
    }
    catch (const CResReader::CDamaged&)
    {
        return std::nullopt;
    }
    return group;
}
