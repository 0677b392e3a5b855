#pragma once

#include "framework/core/AfxTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// An accelerator table: 8-byte entries (flags, key, command, padding); the
// last entry carries the end flag. The flags are kept as stored.
class CAcceleratorTable
{
public:
    // Flags of an entry: the key is a virtual-key code (else a character),
    // the menu is not highlighted, the modifiers, the end of the table.
    enum : UINT
    {
        fVirtKey = 0x01,
        fNoInvert = 0x02,
        fShift = 0x04,
        fControl = 0x08,
        fAlt = 0x10,
        fEnd = 0x80
    };

    struct Entry
    {
        UINT m_nFlags = 0;
        UINT m_nKey = 0;
        UINT m_nCmd = 0;
    };

    static std::optional<CAcceleratorTable> Decode(std::span<const std::uint8_t> data);

    std::vector<Entry> m_entries;
};
