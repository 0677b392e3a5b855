#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A device-independent bitmap as resources store it: an information header
// (40 bytes or one of its longer forms), a palette, then the pixel rows,
// bottom row first unless the height is negative, each padded to 4 bytes.
// An icon image is the same with its height doubled and a 1-bit AND mask
// after the colour rows. Uncompressed images of 1, 4, 8, 24 and 32 bits.
class CDib
{
public:
    enum class Layout
    {
        Bitmap,
        IconImage
    };

    struct CRgb
    {
        std::uint8_t m_r = 0;
        std::uint8_t m_g = 0;
        std::uint8_t m_b = 0;
        bool operator==(const CRgb&) const = default;
    };

    static std::optional<CDib> Decode(std::span<const std::uint8_t> data,
                                      Layout layout = Layout::Bitmap);

    // The pixel at x, y, counted from the top left: a palette index for the
    // images of 8 bits or fewer, else 0xAARRGGBB (alpha 0 below 32 bits).
    std::uint32_t GetPixel(int x, int y) const
    {
        return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
                        static_cast<std::size_t>(x)];
    }
    // Whether the AND mask makes the pixel transparent (icon images only).
    bool IsTransparent(int x, int y) const
    {
        return !m_mask.empty() &&
               m_mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
                      static_cast<std::size_t>(x)] != 0;
    }

    // Every pixel as 0xAARRGGBB, top row first: opaque, except where an icon's
    // mask makes it transparent. An index past the palette shows black.
    std::vector<std::uint32_t> ToArgb() const;

    std::uint32_t m_nHeaderSize = 0;
    int m_nWidth = 0;
    int m_nHeight = 0; // of the picture, without the mask rows
    bool m_bTopDown = false;
    int m_nPlanes = 0;
    int m_nBitCount = 0;
    std::uint32_t m_nCompression = 0;
    std::uint32_t m_nSizeImage = 0;
    std::uint32_t m_nClrUsed = 0;
    std::uint32_t m_nClrImportant = 0;
    std::vector<CRgb> m_palette;
    std::vector<std::uint32_t> m_pixels; // top row first
    std::vector<std::uint8_t> m_mask;    // top row first; 1 is transparent
};
