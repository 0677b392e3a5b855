/*
 * Loads the tool-bar bitmap and the two icon groups from the program's resources and compares
 * their headers, palettes and pixels with the tables below. The tables say what each picture must
 * be; the helpers boil pixels down to index counts, ARGB values and single channels, which the
 * tests then judge. Drawings are judged by counts and sample points instead of exact images, so a
 * picture may be redrawn within those bounds. Each test loads the pictures it needs and the shared
 * tables are constant, so the tests can run in any order.
 */
#include "framework/resource/AfxResource.h"
#include "src/res/resource.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
using CRgb = CDib::CRgb;

// The position in this array is the colour index stored in a 4-bit pixel, so the order matters as
// much as the values. Index 7 is the lighter gray (192) and index 8 the darker one (128).
const CRgb kStandardPalette[16] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};
// Each value is a position in kStandardPalette, for example kMaroon = 1 for {128, 0, 0}. The enum
// is unscoped so that its names compare directly with what GetPixel returns and serve as map keys.
enum : std::uint32_t
{
    kBlack = 0,
    kMaroon = 1,
    kOlive = 3,
    kNavy = 4,
    kLightGray = 7,
    kDarkGray = 8,
    kRed = 9,
    kYellow = 11,
    kWhite = 15
};

// How often each palette index occurs in tool-bar image nImage (0 to 7).
std::map<std::uint32_t, int> Histogram(const CDib& dib, int nImage)
{
    std::map<std::uint32_t, int> counts;
    // Image n covers columns n * 16 to n * 16 + 15, so image 7 ends at column 127, the last of the
    // strip. The counts of one image add up to 16 * 15 = 240.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x)
            ++counts[dib.GetPixel(nImage * 16 + x, y)];
    return counts;
}

// What one tool-bar image must contain. The light gray background may be left out of the set,
// since the test accepts it in every image.
struct ButtonImage
{
    const char* pszName;
    std::set<std::uint32_t> colours; // the colours its description names
};
// The order follows the strip from left to right, because the test uses the image number as the
// index here. A new button needs its entry at the same position, and the loops' bound of 8 raised.
const ButtonImage kButtons[] = {
    {"New", {kBlack, kWhite}},
    {"Open", {kBlack, kYellow, kWhite, kOlive}},
    {"Save", {kBlack, kOlive, kLightGray}},
    {"Cut", {kBlack, kNavy}},
    {"Copy", {kBlack, kNavy, kWhite}},
    {"Paste", {kBlack, kOlive, kDarkGray, kYellow, kNavy, kWhite}},
    {"Print", {kBlack, kWhite, kYellow, kLightGray, kDarkGray}},
    {"About", {kBlack, kYellow}},
};

// One expected entry of an icon directory. nColorCount is 0 for the 8-bit and 24-bit images
// because that directory field is a single byte, which cannot hold 256 or more.
struct IconRow
{
    int nSize;
    int nColorCount;
    int nBitCount;
    UINT nID;
};
// Sorted by colour depth and then from large to small; SixteenColourLettersAreDarkRed relies on
// the first three being the 4-bit ones. The numbers run on into kDocIcon (10 and 11), as both
// groups draw on the same RT_ICON numbers.
const IconRow kAppIcon[] = {
    {48, 16, 4, 1}, {32, 16, 4, 2}, {16, 16, 4, 3}, {48, 0, 8, 4},  {32, 0, 8, 5},
    {16, 0, 8, 6},  {48, 0, 24, 7}, {32, 0, 24, 8}, {16, 0, 24, 9},
};
const IconRow kDocIcon[] = {{32, 16, 4, 10}, {16, 16, 4, 11}};

// Checks a group's directory against the expected rows, then the decoded images against the same
// rows. A failed ASSERT leaves this function but not the calling test, so callers should not go on
// to use the group after it.
void ExpectGroup(UINT nGroup, std::span<const IconRow> rows)
{
    auto group = AfxLoadIconGroup(nGroup);
    ASSERT_TRUE(group.has_value());
    EXPECT_EQ(group->m_nType, 1u);
    ASSERT_EQ(group->m_entries.size(), rows.size());
    auto images = AfxLoadIconImages(nGroup);
    // Both sizes must match before the loop, which uses one index for the rows, the directory
    // entries and the images.
    ASSERT_EQ(images.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(i + 1);
        const auto& entry = group->m_entries[i];
        EXPECT_EQ(entry.m_nWidth, rows[i].nSize);
        EXPECT_EQ(entry.m_nHeight, rows[i].nSize);
        EXPECT_EQ(entry.m_nColorCount, rows[i].nColorCount);
        EXPECT_EQ(entry.m_nPlanes, 1);
        EXPECT_EQ(entry.m_nBitCount, rows[i].nBitCount);
        EXPECT_EQ(entry.m_nID, rows[i].nID);
        // The directory repeats facts that the image itself also holds. Fetching the image by its
        // number shows that the entry leads to a real resource and that the size it states is the
        // true one.
        auto data = AfxFindResource(RT_ICON, entry.m_nID);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(entry.m_nBytesInRes, data->size());

        const CDib& image = images[i];
        EXPECT_EQ(image.m_nWidth, rows[i].nSize);
        EXPECT_EQ(image.m_nHeight, rows[i].nSize);
        EXPECT_EQ(image.m_nBitCount, rows[i].nBitCount);
        // The mask has one element per pixel, not packed bits: a 48 by 48 image needs 2304.
        ASSERT_EQ(image.m_mask.size(), static_cast<std::size_t>(rows[i].nSize * rows[i].nSize));
        if (rows[i].nBitCount == 4)
        {
            ASSERT_EQ(image.m_palette.size(), 16u);
            for (std::size_t c = 0; c < 16; ++c)
                EXPECT_EQ(image.m_palette[c], kStandardPalette[c]) << c;
        }
    }
}

// The colour of an icon image at x, y: 0xAARRGGBB, with the mask applied.
std::uint32_t Argb(const CDib& image, int x, int y)
{
    // Rows follow each other without padding, so (15, 12) in an image 16 wide is element 12 * 16 +
    // 15 = 207. The whole image is converted for one pixel, which is fine for a few sample points
    // but slow inside a pixel loop.
    return image.ToArgb()[static_cast<std::size_t>(y * image.m_nWidth + x)];
}

// The result is a signed int from 0 to 255, so the tests can add margins to it. For 0xFFC0C0C0 the
// shift leaves 0xFFC0, and the mask drops the alpha byte to give 0xC0 = 192.
int Red(std::uint32_t c)
{
    return (c >> 16) & 0xFF;
}
int Green(std::uint32_t c)
{
    return (c >> 8) & 0xFF;
}
int Blue(std::uint32_t c)
{
    return c & 0xFF;
}
} // namespace

TEST(ToolBarBitmap, IsAStripOfEightImagesInTheStandardPalette)
{
    auto dib = AfxLoadBitmap(IDR_MAINFRAME);
    ASSERT_TRUE(dib.has_value());
    EXPECT_EQ(dib->m_nHeaderSize, 40u);
    EXPECT_EQ(dib->m_nWidth, 128);
    EXPECT_EQ(dib->m_nHeight, 15);
    EXPECT_EQ(dib->m_nBitCount, 4);
    EXPECT_EQ(dib->m_nCompression, 0u);
    ASSERT_EQ(dib->m_palette.size(), 16u);
    for (std::size_t c = 0; c < 16; ++c)
        EXPECT_EQ(dib->m_palette[c], kStandardPalette[c]) << c;

    for (int nImage = 0; nImage < 8; ++nImage)
    {
        SCOPED_TRACE(kButtons[nImage].pszName);
        auto counts = Histogram(*dib, nImage);
        // Light gray background, black outlines, the colours described.
        EXPECT_EQ(dib->GetPixel(nImage * 16 + 15, 14), kLightGray);
        // More than a fifth of the image: 240 / 5 = 48, so at least 49 background pixels.
        EXPECT_GT(counts[kLightGray], 16 * 15 / 5);
        EXPECT_GT(counts[kBlack], 8);
        for (std::uint32_t c : kButtons[nImage].colours)
            EXPECT_GT(counts[c], 0) << "colour " << c;
        // The lookups above add a zero entry for a colour that does not occur. Those are just
        // light gray, black and the named colours, and every set names black, so no such entry
        // counts as unexpected here.
        for (const auto& [c, n] : counts)
        {
            bool bNamed = c == kLightGray || kButtons[nImage].colours.count(c) != 0;
            EXPECT_TRUE(bNamed) << "unexpected colour " << c;
        }
    }
    // The eight images differ from each other.
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b)
            EXPECT_NE(Histogram(*dib, a), Histogram(*dib, b)) << a << " " << b;
}

TEST(ToolBarBitmap, ConvertsToOpaqueColours)
{
    auto dib = AfxLoadBitmap(IDR_MAINFRAME);
    ASSERT_TRUE(dib.has_value());
    auto argb = dib->ToArgb();
    ASSERT_EQ(argb.size(), 128u * 15u);
    // The top left pixel is background, index 7. The alpha byte must be 0xFF because a tool-bar
    // bitmap has no mask to make pixels transparent.
    EXPECT_EQ(argb[0], 0xFFC0C0C0u);
    // The question mark of About is yellow.
    bool bYellow = false;
    // About is image 7, the last one, so its columns are 7 * 16 = 112 to 127.
    for (int y = 0; y < 15; ++y)
        for (int x = 112; x < 128; ++x)
            bYellow = bYellow || argb[static_cast<std::size_t>(y * 128 + x)] == 0xFFFFFF00u;
    EXPECT_TRUE(bYellow);
}

TEST(ApplicationIcon, HasNineImagesInTheStatedOrder)
{
    ExpectGroup(IDR_MAINFRAME, kAppIcon);
}

TEST(DocumentIcon, HasTwoSixteenColourImages)
{
    ExpectGroup(IDR_DOCTYPE, kDocIcon);
}

TEST(ApplicationIcon, ShowsThreeColouredBlocksOnATransparentGround)
{
    auto images = AfxLoadIconImages(IDR_MAINFRAME);
    ASSERT_EQ(images.size(), 9u);
    for (const CDib& image : images)
    {
        // Packs width and depth into one number for the failure message: 48 pixels at 4 bits shows
        // as 4804.
        SCOPED_TRACE(image.m_nWidth * 100 + image.m_nBitCount);
        int n = image.m_nWidth;
        // The corners beside the top block are transparent.
        EXPECT_TRUE(image.IsTransparent(0, 0));
        EXPECT_TRUE(image.IsTransparent(n - 1, 0));
        // A masked pixel must become 0 as a whole, its colour bytes as well as its alpha.
        EXPECT_EQ(Argb(image, 0, 0), 0u);
        // Points inside the three blocks, away from the letters: the top
        // block's upper part, the lower blocks' left and right columns.
        int nTopX = n / 2, nTopY = n / 16 + 1;
        // The points scale with the image. For n = 16 they are (8, 2), (1, 12) and (14, 12); for n
        // = 48 they are (24, 4), (3, 36) and (44, 36).
        int nLowLeftX = n / 16, nLowRightX = n - 1 - n / 16, nLowY = n * 3 / 4;
        for (auto [x, y] : {std::pair{nTopX, nTopY}, {nLowLeftX, nLowY}, {nLowRightX, nLowY}})
            EXPECT_FALSE(image.IsTransparent(x, y)) << x << "," << y;
        std::uint32_t top = Argb(image, nTopX, nTopY);
        std::uint32_t left = Argb(image, nLowLeftX, nLowY);
        std::uint32_t right = Argb(image, nLowRightX, nLowY);
        // With 16 colours the faces of all three blocks are plain light gray, so an exact match is
        // possible. The deeper images are tested for hue by margins between channels, which leaves
        // room for shading and palette rounding.
        if (image.m_nBitCount == 4)
        {
            for (std::uint32_t c : {top, left, right})
                EXPECT_EQ(c, 0xFFC0C0C0u);
        }
        else
        {
            EXPECT_GT(Red(top), 200); // orange
            EXPECT_GT(Green(top), 80);
            EXPECT_LT(Blue(top), 80);
            EXPECT_GT(Green(left), Red(left) + 60); // green
            EXPECT_GT(Green(left), Blue(left) + 60);
            EXPECT_GT(Blue(right), Red(right) + 60); // blue
            EXPECT_GT(Blue(right), Green(right) + 40);
        }
    }
}

TEST(ApplicationIcon, SixteenColourLettersAreDarkRed)
{
    auto images = AfxLoadIconImages(IDR_MAINFRAME);
    ASSERT_EQ(images.size(), 9u);
    // Just the 4-bit images: index 1 means maroon in the standard palette, which ExpectGroup
    // checks for that depth alone.
    for (int i = 0; i < 3; ++i)
    {
        const CDib& image = images[static_cast<std::size_t>(i)];
        int nMaroon = 0;
        for (int y = 0; y < image.m_nHeight; ++y)
            for (int x = 0; x < image.m_nWidth; ++x)
                nMaroon += image.GetPixel(x, y) == kMaroon && !image.IsTransparent(x, y);
        // Three letters of at least five strokes' worth each.
        EXPECT_GT(nMaroon, 3 * 9) << image.m_nWidth;
    }
}

TEST(DocumentIcon, IsAWhiteSheetWithRedCapitals)
{
    auto images = AfxLoadIconImages(IDR_DOCTYPE);
    ASSERT_EQ(images.size(), 2u);
    for (const CDib& image : images)
    {
        SCOPED_TRACE(image.m_nWidth);
        // Counts opaque pixels only, since the index stored under a transparent pixel says nothing
        // about what is seen.
        std::map<std::uint32_t, int> counts;
        int nTopRed = 0;
        for (int y = 0; y < image.m_nHeight; ++y)
            for (int x = 0; x < image.m_nWidth; ++x)
                if (!image.IsTransparent(x, y))
                {
                    ++counts[image.GetPixel(x, y)];
                    nTopRed += image.GetPixel(x, y) == kRed && y < image.m_nHeight / 2;
                }
        EXPECT_GT(counts[kWhite], image.m_nWidth * image.m_nHeight / 4);
        EXPECT_GT(counts[kDarkGray], 0);
        // Equal numbers mean that no red lies in the lower half. The next check keeps this from
        // passing with 0 on both sides.
        EXPECT_EQ(nTopRed, counts[kRed]);
        EXPECT_GT(nTopRed, 3 * 6);
        // Beside the sheet and beyond the curled corner, the icon is transparent.
        EXPECT_TRUE(image.IsTransparent(0, image.m_nHeight / 2));
        EXPECT_TRUE(image.IsTransparent(image.m_nWidth - 1, image.m_nHeight - 1));
    }
}
