/*
 * Checks how a resource image is parsed, searched and replaced. The Put helpers build small images
 * byte by byte, which are either parsed directly or installed in place of the linked one. One test
 * compares the linked image with a full inventory; the others use built images to cover damage,
 * language fallback and installation. The installed image is shared by the whole process, so tests
 * that replace it use the InstalledImage fixture, which puts the linked one back.
 */
#include "framework/resource/AfxResource.h"
#include "framework/resource/CStringBlock.h"
#include "src/res/resource.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

void PutWord(Bytes& out, unsigned n)
{
    out.push_back(static_cast<std::uint8_t>(n));
    out.push_back(static_cast<std::uint8_t>(n >> 8));
}

void PutDWord(Bytes& out, std::uint32_t n)
{
    PutWord(out, n & 0xFFFF);
    PutWord(out, n >> 16);
}

// Zero bytes up to the next multiple of 4, where an entry has to begin.
void Align(Bytes& out)
{
    while (out.size() % 4 != 0)
        out.push_back(0);
}

// One entry of a resource image with a numbered type and name.
void PutEntry(Bytes& out, unsigned nType, unsigned nName, unsigned nLanguage, const Bytes& data)
{
    // The size of the data alone; the padding that Align adds at the end is not counted.
    PutDWord(out, static_cast<std::uint32_t>(data.size()));
    // The header written here is 32 bytes: two sizes (8), type and name (4 each), and the closing
    // fields (16). It stays fixed because both names are numbers.
    PutDWord(out, 32);
    // 0xFFFF says that a number follows instead of a text.
    PutWord(out, 0xFFFF);
    PutWord(out, nType);
    PutWord(out, 0xFFFF);
    PutWord(out, nName);
    PutDWord(out, 0);
    PutWord(out, 0x1030);
    PutWord(out, nLanguage);
    PutDWord(out, 0);
    PutDWord(out, 0);
    out.insert(out.end(), data.begin(), data.end());
    Align(out);
}

// The 32-byte entry without data that must open an image; Parse refuses one that lacks it.
Bytes EmptyImage()
{
    Bytes out;
    PutEntry(out, 0, 0, 0, {});
    return out;
}

// A string block with one ASCII string at index nIndex.
Bytes StringBlock(unsigned nIndex, const std::string& str)
{
    // A block always has 16 strings, and an unused one is just a length word of 0. StringBlock(5,
    // "five") has 15 such words, the length 4 and four letters: 20 words or 40 bytes.
    Bytes out;
    for (unsigned i = 0; i < 16; ++i)
    {
        if (i != nIndex)
        {
            PutWord(out, 0);
            continue;
        }
        PutWord(out, static_cast<unsigned>(str.size()));
        // One 16-bit unit for each char, which is correct only for ASCII. The cast prevents sign
        // extension.
        for (char c : str)
            PutWord(out, static_cast<unsigned char>(c));
    }
    return out;
}

// Installs an image for one test and goes back to the linked-in one after.
class InstalledImage : public ::testing::Test
{
protected:
    // Runs even when a fatal assertion ends the test early, so a test image cannot leak into later
    // tests.
    void TearDown() override { AfxResetResourceImage(); }
};

// The language the linked resources are stored under; only the manifest differs from the rest.
std::uint16_t Language(UINT nType)
{
    return nType == RT_MANIFEST ? 0x0409 : 0x0412;
}
} // namespace

TEST(ResourceImage, LinkedImageHoldsTheInventoryAndNothingElse)
{
    ASSERT_FALSE(AfxGetLinkedResourceImage().empty());
    std::set<std::tuple<UINT, UINT, unsigned>> expected;
    for (UINT nIcon = 1; nIcon <= 11; ++nIcon)
        expected.emplace(RT_ICON, nIcon, Language(RT_ICON));
    for (auto [nType, nName] : {std::pair{RT_GROUP_ICON, 128u},
                                {RT_GROUP_ICON, 129u},
                                {RT_MENU, 128u},
                                {RT_ACCELERATOR, 128u},
                                {RT_TOOLBAR, 128u},
                                {RT_BITMAP, 128u},
                                {RT_DIALOG, 100u},
                                {RT_VERSION, 1u},
                                {RT_MANIFEST, 1u}})
        expected.emplace(nType, nName, Language(nType));
    // The string blocks that the 139 strings fall into.
    for (UINT nBlock : {7u,    9u,    3585u, 3601u, 3602u, 3603u, 3604u, 3605u, 3606u,
                        3697u, 3713u, 3825u, 3826u, 3841u, 3842u, 3843u, 3857u, 3858u,
                        3859u, 3860u, 3865u, 3866u, 3867u, 3868u, 3869u, 3887u})
        expected.emplace(RT_STRING, nBlock, 0x0412);

    std::set<std::tuple<UINT, UINT, unsigned>> actual;
    for (const auto& entry : AfxGetResourceImage().GetEntries())
    {
        // Fatal, because a named entry has no number that could be compared with the inventory.
        ASSERT_TRUE(entry.m_type.IsOrdinal());
        ASSERT_TRUE(entry.m_name.IsOrdinal());
        // A set would swallow a duplicate silently, so the result of emplace is checked.
        EXPECT_TRUE(
            actual.emplace(entry.m_type.m_nOrdinal, entry.m_name.m_nOrdinal, entry.m_wLanguage)
                .second)
            << "twice: " << entry.m_type.m_nOrdinal << " " << entry.m_name.m_nOrdinal;
    }
    EXPECT_EQ(actual, expected);
}

TEST(ResourceImage, RejectsDamagedImages)
{
    Bytes good = EmptyImage();
    PutEntry(good, RT_STRING, 1, 0x0412, StringBlock(5, "five"));
    // Proves the undamaged bytes parse, so that the copies below fail because of their damage. The
    // image is 104 bytes: the marker of 32, then a header of 32 and 40 bytes of data.
    ASSERT_TRUE(CResourceImage::Parse(good).has_value());

    struct Case
    {
        const char* pszName;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    Bytes noMarker;
    PutEntry(noMarker, RT_STRING, 1, 0x0412, StringBlock(5, "five"));
    cases.push_back({"no empty first entry", noMarker});
    Bytes bigData = good;
    // Raises the size from 40 to 255 where only 40 bytes follow the header.
    bigData[32] = 0xFF; // data size of the second entry
    cases.push_back({"data past the end", bigData});
    Bytes smallHeader = good;
    // Eight bytes would cover no more than the two size fields themselves.
    smallHeader[36] = 8; // header size of the second entry
    cases.push_back({"header too short", smallHeader});
    Bytes hugeHeader = good;
    // The top byte of the header size, which becomes 0x80000020.
    hugeHeader[39] = 0x80;
    cases.push_back({"header past the end", hugeHeader});
    Bytes unterminated = EmptyImage();
    PutDWord(unterminated, 0);
    PutDWord(unterminated, 32);
    // Twelve units fill the 24 bytes left of the stated 32-byte header, so the name reaches its
    // end without a zero.
    for (int i = 0; i < 12; ++i)
        PutWord(unterminated, 'A'); // a type name without its terminator
    cases.push_back({"name without end", unterminated});
    // Length 0 is left out because the "empty" case covers it. A cut at 32 leaves just the marker,
    // which is a valid image.
    for (std::size_t n = 1; n < good.size(); ++n)
    {
        // Every cut but the one between entries leaves half an entry.
        if (n != 32)
            cases.push_back({"cut", Bytes(good.begin(), good.begin() + static_cast<long>(n))});
    }

    for (const auto& c : cases)
        EXPECT_FALSE(CResourceImage::Parse(c.bytes).has_value())
            << c.pszName << " " << c.bytes.size();
}

TEST(ResourceImage, FindsByLanguageAndFallsBackToAny)
{
    Bytes image = EmptyImage();
    PutEntry(image, RT_MANIFEST, 1, 0x0409, {'e', 'n'});
    PutEntry(image, RT_MANIFEST, 1, 0x0412, {'k', 'o'});
    auto parsed = CResourceImage::Parse(image);
    ASSERT_TRUE(parsed.has_value());
    auto text = [&](std::uint16_t wLanguage)
    {
        // Turns a failed search into "none", so that it shows up in the comparison.
        auto data = parsed->FindData(RT_MANIFEST, 1, wLanguage);
        return data ? std::string(data->begin(), data->end()) : std::string("none");
    };
    EXPECT_EQ(text(0x0412), "ko");
    EXPECT_EQ(text(0x0409), "en");
    EXPECT_EQ(text(0x0407), "en"); // none in that language: the first
    EXPECT_FALSE(parsed->FindData(RT_MANIFEST, 2).has_value());
    EXPECT_FALSE(parsed->FindData(RT_STRING, 1).has_value());
}

TEST_F(InstalledImage, AnInstalledImageReplacesTheLinkedOne)
{
    Bytes image = EmptyImage();
    // String 57344 is index 0 of block 57344 / 16 + 1 = 3585.
    PutEntry(image, RT_STRING, CStringBlock::BlockOf(57344), 0x0412, StringBlock(0, "Other"));
    ASSERT_TRUE(AfxSetResourceImage(image));
    EXPECT_EQ(AfxLoadString(57344), "Other");
    // Same block, index 1: the block is found but its string is empty.
    EXPECT_EQ(AfxLoadString(57345), "");
    // An installed image replaces the linked one whole; nothing is looked up in the old one.
    EXPECT_FALSE(AfxLoadMenuTemplate(IDR_MAINFRAME).has_value());

    AfxResetResourceImage();
    EXPECT_EQ(AfxLoadString(57344), "Dolmi");
}

TEST_F(InstalledImage, ADamagedImageLeavesNoResources)
{
    Bytes image = {1, 2, 3};
    // A refused image does not leave the former one in place: the lookups below must find nothing.
    EXPECT_FALSE(AfxSetResourceImage(image));
    std::string strText;
    EXPECT_FALSE(AfxLoadString(57344, strText));
    EXPECT_TRUE(AfxLoadIconImages(IDR_MAINFRAME).empty());
    EXPECT_FALSE(AfxLoadManifest().has_value());
}

TEST_F(InstalledImage, DamagedStringBlockGivesNoString)
{
    Bytes image = EmptyImage();
    Bytes block = StringBlock(3, "abc");
    // Takes the block from 38 to 37 bytes. The half unit belongs to string 15, and string 3 is
    // still complete, yet it must not load: a block decodes whole or not at all.
    block.resize(block.size() - 1); // the last unit cut in half
    PutEntry(image, RT_STRING, 1, 0x0412, block);
    // The image itself is well formed, so the damage shows only when the block is decoded.
    ASSERT_TRUE(AfxSetResourceImage(image));
    std::string strText;
    EXPECT_FALSE(AfxLoadString(3, strText));
    EXPECT_EQ(AfxLoadString(3), "");
}
