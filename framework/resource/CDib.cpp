/*
 * Decodes uncompressed bitmaps and icon images into one value per pixel, top row first, and
 * converts them to ARGB. Decode checks the header before it trusts any size, then reads the
 * palette, the pixels and, for icons, the mask, in the order they are stored. ReadRows serves both
 * pixels and mask. The values stay raw, palette indexes or packed colours, until ToArgb combines
 * them with palette and mask.
 */
#include "framework/resource/CDib.h"

#include "framework/resource/CResReader.h"

namespace
{
constexpr std::uint32_t kBiRgb = 0;

std::size_t Stride(std::uint64_t nWidth, int nBitCount)
{
    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, so 12 bytes.
    return static_cast<std::size_t>((nWidth * static_cast<std::uint64_t>(nBitCount) + 31) / 32 * 4);
}

// Rows of nBits-bit values into values, top row first.
void ReadRows(CResReader& reader, int nWidth, int nHeight, int nBitCount, bool bTopDown,
              std::vector<std::uint32_t>& values)
{
    std::size_t nStride = Stride(static_cast<std::uint64_t>(nWidth), nBitCount);
    // Checked before the allocation, so a header that claims more rows than there are bytes
    // reserves no memory. Dividing avoids an overflowing product, and the stride is at least 4
    // because the width is positive.
    CResReader::Check(reader.Remaining() / nStride >= static_cast<std::size_t>(nHeight));
    values.assign(static_cast<std::size_t>(nWidth) * static_cast<std::size_t>(nHeight), 0);
    // One loop per depth: the depth is the same for every pixel.
    auto readRows = [&](auto pixelAt)
    {
        for (int nRow = 0; nRow < nHeight; ++nRow)
        {
            const std::uint8_t* pRow = reader.Bytes(nStride).data();
            // Bottom-up images store the last row first: of 3 rows, stored row 0 goes to y = 2.
            int y = bTopDown ? nRow : nHeight - 1 - nRow;
            std::uint32_t* pOut =
                &values[static_cast<std::size_t>(y) * static_cast<std::size_t>(nWidth)];
            for (std::size_t x = 0; x < static_cast<std::size_t>(nWidth); ++x)
                pOut[x] = pixelAt(pRow, x);
        }
    };
    switch (nBitCount)
    {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right by 5.
        readRows([](const std::uint8_t* pRow, std::size_t x)
                 { return static_cast<std::uint32_t>(pRow[x / 8] >> (7 - x % 8)) & 1u; });
        break;
    case 4:
        // The even pixel of each pair is in the high half of the byte.
        readRows(
            [](const std::uint8_t* pRow, std::size_t x)
            { return static_cast<std::uint32_t>(pRow[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xFu; });
        break;
    case 8:
        readRows([](const std::uint8_t* pRow, std::size_t x)
                 { return static_cast<std::uint32_t>(pRow[x]); });
        break;
    case 24:
        // Bytes are stored blue, green, red, so the value becomes 0x00RRGGBB.
        readRows(
            [](const std::uint8_t* pRow, std::size_t x)
            {
                return static_cast<std::uint32_t>(pRow[3 * x]) |
                       static_cast<std::uint32_t>(pRow[3 * x + 1]) << 8 |
                       static_cast<std::uint32_t>(pRow[3 * x + 2]) << 16;
            });
        break;
    default:
        // Decode lets only 32 bits get here; the fourth byte lands on top, where ToArgb looks for
        // alpha.
        readRows(
            [](const std::uint8_t* pRow, std::size_t x)
            {
                return static_cast<std::uint32_t>(pRow[4 * x]) |
                       static_cast<std::uint32_t>(pRow[4 * x + 1]) << 8 |
                       static_cast<std::uint32_t>(pRow[4 * x + 2]) << 16 |
                       static_cast<std::uint32_t>(pRow[4 * x + 3]) << 24;
            });
        break;
    }
}
} // namespace

std::optional<CDib> CDib::Decode(std::span<const std::uint8_t> data, Layout layout)
{
    CDib dib;
    try
    {
        CResReader reader(data);
        dib.m_nHeaderSize = reader.DWord();
        // The fields read below fill 40 bytes. Longer headers are accepted, and the Seek further
        // down skips their extra part.
        CResReader::Check(dib.m_nHeaderSize >= 40 && dib.m_nHeaderSize <= data.size());
        std::int32_t nWidth = reader.Long();
        std::int32_t nHeight = reader.Long();
        dib.m_nPlanes = reader.Word();
        dib.m_nBitCount = reader.Word();
        dib.m_nCompression = reader.DWord();
        dib.m_nSizeImage = reader.DWord();
        reader.Long(); // resolution, unused
        reader.Long();
        dib.m_nClrUsed = reader.DWord();
        dib.m_nClrImportant = reader.DWord();

        CResReader::Check(dib.m_nPlanes == 1 && dib.m_nCompression == kBiRgb);
        int nBits = dib.m_nBitCount;
        CResReader::Check(nBits == 1 || nBits == 4 || nBits == 8 || nBits == 24 || nBits == 32);
        // Widths and heights beyond 32767 are not pictures a resource holds.
        CResReader::Check(nWidth > 0 && nWidth <= 0x7FFF);
        // The lower limit also keeps the negation below from overflowing.
        CResReader::Check(nHeight != 0 && nHeight >= -0x7FFF && nHeight <= 0x7FFF);
        dib.m_bTopDown = nHeight < 0;
        int nRows = nHeight < 0 ? -nHeight : nHeight;
        if (layout == Layout::IconImage)
        {
            // An icon's height counts the colour rows and the mask rows together: 64 means a
            // picture 32 high. An odd height cannot be split.
            CResReader::Check(!dib.m_bTopDown && nRows % 2 == 0);
            nRows /= 2;
        }
        dib.m_nWidth = nWidth;
        dib.m_nHeight = nRows;

        reader.Seek(dib.m_nHeaderSize);
        std::uint32_t nColours = 0;
        if (nBits <= 8)
        {
            std::uint32_t nMax = 1u << nBits;
            CResReader::Check(dib.m_nClrUsed <= nMax);
            // Zero stands for a full palette: 16 colours at 4 bits.
            nColours = dib.m_nClrUsed != 0 ? dib.m_nClrUsed : nMax;
        }
        else
        {
            CResReader::Check(dib.m_nClrUsed <= 256);
            nColours = dib.m_nClrUsed; // an optimisation hint; skipped
        }
        CResReader::Check(reader.Remaining() / 4 >= nColours);
        for (std::uint32_t i = 0; i < nColours; ++i)
        {
            CRgb rgb;
            rgb.m_b = reader.Byte();
            rgb.m_g = reader.Byte();
            rgb.m_r = reader.Byte();
            reader.Byte();
            // At 24 and 32 bits the entries are still read, to bring the reader to the pixels, but
            // not kept.
            if (nBits <= 8)
                dib.m_palette.push_back(rgb);
        }

        ReadRows(reader, dib.m_nWidth, dib.m_nHeight, nBits, dib.m_bTopDown, dib.m_pixels);
        if (layout == Layout::IconImage)
        {
            std::vector<std::uint32_t> mask;
            // The mask follows the pixels with 1 bit per pixel and its own row padding, bottom-up
            // like the picture.
            ReadRows(reader, dib.m_nWidth, dib.m_nHeight, 1, false, mask);
            dib.m_mask.assign(mask.begin(), mask.end());
        }
    }
    catch (const CResReader::CDamaged&)
    {
        return std::nullopt;
    }
    return dib;
}

// Gives one 0xAARRGGBB value per pixel, in the order of m_pixels. Colours without usable alpha
// become opaque, and the mask is applied last, so it overrides any alpha.
std::vector<std::uint32_t> CDib::ToArgb() const
{
    std::vector<std::uint32_t> argb(m_pixels.size());
    bool bAlpha = false;
    if (m_nBitCount == 32)
    {
        // Many 32-bit images leave the fourth byte at zero. One pixel with a nonzero value makes
        // it count as alpha for the whole image; otherwise the picture would vanish.
        for (std::uint32_t v : m_pixels)
            bAlpha = bAlpha || (v >> 24) != 0;
    }
    for (std::size_t i = 0; i < m_pixels.size(); ++i)
    {
        std::uint32_t v = m_pixels[i];
        std::uint32_t nColour = 0xFF000000u;
        if (m_nBitCount <= 8)
        {
            // An index beyond a short palette keeps the opaque black set above.
            if (v < m_palette.size())
            {
                const CRgb& rgb = m_palette[v];
                nColour |= static_cast<std::uint32_t>(rgb.m_r) << 16 |
                           static_cast<std::uint32_t>(rgb.m_g) << 8 | rgb.m_b;
            }
        }
        else if (bAlpha)
        {
            nColour = v;
        }
        else
        {
            nColour |= v & 0x00FFFFFFu;
        }
        // A set mask bit makes the pixel fully transparent; plain bitmaps have an empty mask and
        // skip this.
        if (!m_mask.empty() && m_mask[i] != 0)
            nColour = 0;
        argb[i] = nColour;
    }
    return argb;
}
