/*
 * Decodes an accelerator table by reading entries until one carries the end flag; damage before
 * that discards the whole table.
 */
#include "framework/resource/CAcceleratorTable.h"

#include "framework/resource/CResReader.h"

std::optional<CAcceleratorTable> CAcceleratorTable::Decode(std::span<const std::uint8_t> data)
{
    CAcceleratorTable table;
    try
    {
        CResReader reader(data);
        for (;;)
        {
            Entry entry;
            entry.m_nFlags = reader.Word();
            entry.m_nKey = reader.Word();
            entry.m_nCmd = reader.Word();
            reader.Word();
            // Stored before the flag is tested, because the last entry is a real key too: flags
            // 0x81 add a virtual key and end the table.
            table.m_entries.push_back(entry);
            if ((entry.m_nFlags & fEnd) != 0)
                break;
        }
    }
    catch (const CResReader::CDamaged&)
    {
        return std::nullopt;
    }
    return table;
}
