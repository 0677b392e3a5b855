/*
 * Splits a resource image into entries and looks them up by type, name and language. Parse walks
 * the image with one reader and decodes each header through a second one confined to that header;
 * any damage rejects the whole image. Find and FindData then search the entries in file order.
 */
#include "framework/resource/CResourceImage.h"

#include "framework/resource/CResReader.h"

std::optional<CResourceImage> CResourceImage::Parse(std::span<const std::uint8_t> image)
{
    CResourceImage result;
    try
    {
        CResReader reader(image);
        bool bFirst = true;
        while (!reader.AtEnd())
        {
            std::size_t nStart = reader.Tell();
            std::uint32_t dwDataSize = reader.DWord();
            std::uint32_t dwHeaderSize = reader.DWord();
            // 32 bytes is the smallest header: two sizes (8), two ordinals (8) and the fixed
            // fields (16). The minimum also makes every pass of the loop move forward.
            CResReader::Check(dwHeaderSize >= 32 && dwHeaderSize <= image.size() - nStart);
            // Subtracting from what is left, after the header size is known to fit, avoids a sum
            // that could overflow.
            CResReader::Check(dwDataSize <= image.size() - nStart - dwHeaderSize);

            // The header's fields lie within its stated size.
            CResReader header(image.subspan(nStart, dwHeaderSize));
            // Skips the two sizes that the outer reader has already taken.
            header.Seek(8);
            Entry entry;
            entry.m_type = header.NameOrOrdinal();
            entry.m_name = header.NameOrOrdinal();
            // Names vary in length, so the fixed fields start at the next multiple of 4 from the
            // header's start.
            header.Align(4);
            entry.m_dwDataVersion = header.DWord();
            entry.m_wMemoryFlags = header.Word();
            entry.m_wLanguage = header.Word();
            entry.m_dwVersion = header.DWord();
            entry.m_dwCharacteristics = header.DWord();
            entry.m_data = image.subspan(nStart + dwHeaderSize, dwDataSize);

            // The first entry is the empty one that marks a 32-bit image.
            if (bFirst)
            {
                // This entry is checked but not stored, so GetEntries starts with the first real
                // resource.
                CResReader::Check(dwDataSize == 0 && entry.m_type == CResName(0u) &&
                                  entry.m_name == CResName(0u));
                bFirst = false;
            }
            else
            {
                result.m_entries.push_back(std::move(entry));
            }
            // Moves on by the stated sizes, so extra bytes in a longer header are passed over.
            reader.Seek(nStart + dwHeaderSize + dwDataSize);
            reader.Align(4);
        }
        // Empty input never enters the loop and is refused here.
        CResReader::Check(!bFirst);
    }
    catch (const CResReader::CDamaged&)
    {
        return std::nullopt;
    }
    return result;
}

const CResourceImage::Entry* CResourceImage::Find(const CResName& type, const CResName& name,
                                                  std::uint16_t wLanguage) const
{
    // Remembers the first match in another language while the search goes on for an exact one.
    const Entry* pAny = nullptr;
    for (const Entry& entry : m_entries)
    {
        if (entry.m_type != type || entry.m_name != name)
            continue;
        if (entry.m_wLanguage == wLanguage)
            return &entry;
        if (pAny == nullptr)
            pAny = &entry;
    }
    return pAny;
}

std::optional<std::span<const std::uint8_t>> CResourceImage::FindData(UINT nType, UINT nName,
                                                                      std::uint16_t wLanguage) const
{
    const Entry* pEntry = Find(CResName(nType), CResName(nName), wLanguage);
    if (pEntry == nullptr)
        return std::nullopt;
    // A resource without data gives an empty span, which differs from the nullopt of a missing
    // one.
    return pEntry->m_data;
}
