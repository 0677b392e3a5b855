/*
 * Checks that resource decoders refuse bytes that were cut short or changed. DecoderFor turns a
 * type number into a yes-or-no function, so that one loop can drive decoders whose results have
 * different types. The first test walks the entries of the current resource image and tries the
 * whole entry, then its proper prefixes. The second takes copies of single resources, changes one
 * thing in each copy and gathers the results in a table that is run only at the end.
 */
#include "framework/resource/AfxResource.h"
#include "framework/resource/CStringBlock.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;
using Decoder = std::function<bool(std::span<const std::uint8_t>)>;

// Keeps only whether T::Decode gave a value, which hides T behind one common function type.
template <class T> Decoder DecoderOf()
{
    return [](std::span<const std::uint8_t> data) { return T::Decode(data).has_value(); };
}

// Icon images need the layout passed explicitly, so DecoderOf<CDib>, which uses the default
// layout, cannot serve for them.
Decoder IconImageDecoder()
{
    return [](std::span<const std::uint8_t> data)
    { return CDib::Decode(data, CDib::Layout::IconImage).has_value(); };
}

// Gives an empty function for a type without a decoder here. The caller must test for that, since
// calling an empty std::function throws.
Decoder DecoderFor(UINT nType)
{
    switch (nType)
    {
    case RT_STRING:
        return DecoderOf<CStringBlock>();
    case RT_MENU:
        return DecoderOf<CMenuTemplate>();
    case RT_ACCELERATOR:
        return DecoderOf<CAcceleratorTable>();
    case RT_TOOLBAR:
        return DecoderOf<CToolBarData>();
    case RT_BITMAP:
        return DecoderOf<CDib>();
    case RT_ICON:
        return IconImageDecoder();
    case RT_GROUP_ICON:
        return DecoderOf<CIconGroup>();
    case RT_DIALOG:
        return DecoderOf<CDialogTemplate>();
    case RT_VERSION:
        return DecoderOf<CVersionInfo>();
    default:
        return nullptr;
    }
}

Bytes Copy(std::span<const std::uint8_t> data)
{
    return Bytes(data.begin(), data.end());
}

// Writes the low byte first: 11 becomes 0B 00. Nothing checks the range, so nOffset + 1 must lie
// inside data.
void SetWord(Bytes& data, std::size_t nOffset, unsigned n)
{
    data[nOffset] = static_cast<std::uint8_t>(n);
    data[nOffset + 1] = static_cast<std::uint8_t>(n >> 8);
}

void SetDWord(Bytes& data, std::size_t nOffset, std::uint32_t n)
{
    SetWord(data, nOffset, n & 0xFFFF);
    SetWord(data, nOffset + 2, n >> 16);
}

// Uses EXPECT rather than ASSERT because a fatal assertion can only stand in a function that
// returns void.
Bytes Resource(UINT nType, UINT nID)
{
    auto data = AfxFindResource(nType, nID);
    EXPECT_TRUE(data.has_value()) << nType << " " << nID;
    return data ? Copy(*data) : Bytes();
}
} // namespace

// Each resource of the program decodes whole, and no proper prefix of it
// does: every decoder checks its reads against the end of the data.
TEST(DamagedResource, EveryCutOfEveryResourceIsRejected)
{
    int nChecked = 0;
    for (const auto& entry : AfxGetResourceImage().GetEntries())
    {
        Decoder decode = DecoderFor(entry.m_type.m_nOrdinal);
        if (!decode)
            continue;
        SCOPED_TRACE(::testing::Message()
                     << "type " << entry.m_type.m_nOrdinal << " name " << entry.m_name.m_nOrdinal);
        EXPECT_TRUE(decode(entry.m_data));
        // Starts at 0, so empty input must be refused too.
        for (std::size_t n = 0; n < entry.m_data.size(); ++n)
        {
            // A copy of exactly n bytes; a shortened view would still have the rest of the
            // resource behind it in memory.
            Bytes cut(entry.m_data.begin(), entry.m_data.begin() + static_cast<long>(n));
            EXPECT_FALSE(decode(cut)) << "cut at " << n;
        }
        ++nChecked;
    }
    // Keeps the test from passing on an image with hardly anything to decode. The linked image
    // should give 45: 26 string blocks and 19 other entries.
    EXPECT_GT(nChecked, 30);
}

TEST(DamagedResource, ImpossibleFieldsAreRejected)
{
    struct Case
    {
        const char* pszName;
        Decoder decode;
        Bytes data;
    };
    std::vector<Case> cases;

    Bytes menu = Resource(RT_MENU, 128);
    Bytes badMenuVersion = menu;
    SetWord(badMenuVersion, 0, 1);
    cases.push_back({"menu version", DecoderOf<CMenuTemplate>(), badMenuVersion});
    Bytes noEnd = menu;
    // Starts after the two header words and goes word by word. A flag word 0x0090 becomes 0x0010.
    // The test for a zero high byte leaves Hangul letters alone.
    for (std::size_t i = 4; i + 1 < noEnd.size(); i += 2)
    {
        // Clear every end flag: the items run off the end.
        if ((noEnd[i] & 0x80) != 0 && noEnd[i + 1] == 0)
            noEnd[i] &= 0x7F;
    }
    cases.push_back({"menu without end", DecoderOf<CMenuTemplate>(), noEnd});
    // Pop-ups nested a thousand deep.
    Bytes deep = {0, 0, 0, 0};
    // Each round adds a pop-up flag word, the text "a" and its terminator, 6 bytes in all. A
    // pop-up's first child follows it directly, so each item nests in the one before and no level
    // is ever closed.
    for (int i = 0; i < 1000; ++i)
        deep.insert(deep.end(), {0x10, 0, 'a', 0, 0, 0});
    cases.push_back({"menu nesting", DecoderOf<CMenuTemplate>(), deep});

    Bytes accel = Resource(RT_ACCELERATOR, 128);
    // Entries are 8 bytes long, so this is the flag byte of the last one, whose 0x80 bit ends the
    // table.
    accel[accel.size() - 8] &= 0x7F;
    cases.push_back({"accelerators without end", DecoderOf<CAcceleratorTable>(), accel});

    Bytes bar = Resource(RT_TOOLBAR, 128);
    Bytes barCount = bar;
    SetWord(barCount, 6, 11);
    cases.push_back({"tool bar count", DecoderOf<CToolBarData>(), barCount});
    Bytes barVersion = bar;
    SetWord(barVersion, 0, 2);
    cases.push_back({"tool bar version", DecoderOf<CToolBarData>(), barVersion});

    Bytes dib = Resource(RT_BITMAP, 128);
    // Starts from a fresh copy each time, so that changes do not add up. Planes and bit count need
    // the 16-bit write: 32 bits at offset 12 would also overwrite the bit count at 14.
    auto dibWith = [&](std::size_t nOffset, std::uint32_t n, bool bWord)
    {
        Bytes d = dib;
        if (bWord)
            SetWord(d, nOffset, n);
        else
            SetDWord(d, nOffset, n);
        return d;
    };
    cases.push_back({"bitmap header size", DecoderOf<CDib>(), dibWith(0, 12, false)});
    cases.push_back({"bitmap header past end", DecoderOf<CDib>(), dibWith(0, 0x7FFFFFFF, false)});
    // At 4 bits a pixel this row has 2^32 bits, which wraps to 0 in 32-bit arithmetic.
    cases.push_back({"bitmap width", DecoderOf<CDib>(), dibWith(4, 0x40000000, false)});
    cases.push_back({"bitmap negative width", DecoderOf<CDib>(), dibWith(4, 0xFFFFFF80, false)});
    cases.push_back({"bitmap zero height", DecoderOf<CDib>(), dibWith(8, 0, false)});
    // The lowest signed 32-bit value; its negation does not fit in 32 bits.
    cases.push_back({"bitmap height", DecoderOf<CDib>(), dibWith(8, 0x80000000, false)});
    // A row of 128 pixels at 4 bits takes 64 bytes, so 16 rows need 1024 bytes where the 15 stored
    // ones fill 960.
    cases.push_back({"bitmap rows past end", DecoderOf<CDib>(), dibWith(8, 16, false)});
    cases.push_back({"bitmap planes", DecoderOf<CDib>(), dibWith(12, 2, true)});
    cases.push_back({"bitmap bits", DecoderOf<CDib>(), dibWith(14, 5, true)});
    cases.push_back({"bitmap compression", DecoderOf<CDib>(), dibWith(16, 2, false)});
    // Four bits can index only 16 colours.
    cases.push_back({"bitmap colours", DecoderOf<CDib>(), dibWith(32, 17, false)});

    Bytes icon = Resource(RT_ICON, 1);
    Bytes oddIcon = icon;
    // An icon's height field counts colour rows and mask rows together, 96 for this 48-pixel
    // image, so an odd value cannot be halved.
    SetDWord(oddIcon, 8, 95);
    cases.push_back({"icon odd height", IconImageDecoder(), oddIcon});

    Bytes group = Resource(RT_GROUP_ICON, 128);
    Bytes groupType = group;
    SetWord(groupType, 2, 3);
    cases.push_back({"icon group type", DecoderOf<CIconGroup>(), groupType});
    Bytes groupCount = group;
    // The group holds nine images.
    SetWord(groupCount, 4, 10);
    cases.push_back({"icon group count", DecoderOf<CIconGroup>(), groupCount});

    Bytes dlg = Resource(RT_DIALOG, 100);
    Bytes dlgSignature = dlg;
    SetWord(dlgSignature, 2, 0);
    cases.push_back({"dialog signature", DecoderOf<CDialogTemplate>(), dlgSignature});
    Bytes dlgItems = dlg;
    // The box has four controls, so a fifth would have to be read past them.
    SetWord(dlgItems, 16, 5);
    cases.push_back({"dialog control count", DecoderOf<CDialogTemplate>(), dlgItems});

    Bytes version = Resource(RT_VERSION, 1);
    Bytes versionLength = version;
    SetWord(versionLength, 0, static_cast<unsigned>(version.size() + 4));
    cases.push_back({"version length", DecoderOf<CVersionInfo>(), versionLength});
    Bytes versionSignature = version;
    versionSignature[40] ^= 1; // inside the fixed part, after the key
    cases.push_back({"version signature", DecoderOf<CVersionInfo>(), versionSignature});
    Bytes zeroChild = version;
    // A reader that steps from child to child by this length would never move on.
    SetWord(zeroChild, 92, 0); // the first child's length
    cases.push_back({"version child of length 0", DecoderOf<CVersionInfo>(), zeroChild});

    for (const auto& c : cases)
        EXPECT_FALSE(c.decode(c.data)) << c.pszName;
}
