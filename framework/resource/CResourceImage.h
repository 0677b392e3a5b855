#pragma once

#include "framework/resource/CResName.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A binary resource image (.res): a 32-byte empty entry, then one entry per
// resource, each a header (data size, header size, type, name, data version,
// memory flags, language, version, characteristics) and its data, both
// aligned to 4 bytes. The entries refer into the bytes given to Parse, which
// must outlive the image.
class CResourceImage
{
public:
    struct Entry
    {
        CResName m_type;
        CResName m_name;
        std::uint32_t m_dwDataVersion = 0;
        std::uint16_t m_wMemoryFlags = 0;
        std::uint16_t m_wLanguage = 0;
        std::uint32_t m_dwVersion = 0;
        std::uint32_t m_dwCharacteristics = 0;
        std::span<const std::uint8_t> m_data;
    };

    CResourceImage() = default;

    // The image's entries, or nothing when the bytes are not a whole image.
    static std::optional<CResourceImage> Parse(std::span<const std::uint8_t> image);

    const std::vector<Entry>& GetEntries() const { return m_entries; }

    // The resource of this type and name in wLanguage; when there is none in
    // that language, the first of any language; null when there is none.
    const Entry* Find(const CResName& type, const CResName& name,
                      std::uint16_t wLanguage = 0) const;
    std::optional<std::span<const std::uint8_t>> FindData(UINT nType, UINT nName,
                                                          std::uint16_t wLanguage = 0) const;

private:
    std::vector<Entry> m_entries;
};
