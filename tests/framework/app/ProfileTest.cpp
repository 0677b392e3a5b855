/*
 * Tests CProfile, which keeps an application's sections and entries as keys and values in the
 * registry store of the settings folder. The fixture holds a profile and a plain CRegistry over
 * the same store, so what one writes the other can check, and the store's text can be read
 * directly. SetRegistryKey has to come first: without it reads give defaults and writes are
 * refused. Reads of entries create missing section keys as a side effect, while the policy query
 * creates nothing, so the checks for a key's absence go through CRegistry.
 */
#include "framework/app/CProfile.h"

#include "tests/support/SettingsDir.h"

#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;
using Value = CRegistry::Value;

const std::string kKeyText = "로컬 응용 프로그램 마법사에서 생성된 응용 프로그램";
// Built from kKeyText, which must stay defined above it, since globals of one source file are
// initialized in order.
const std::string kAppKey = "software\\" + kKeyText + "\\Dolmi";

// m_profile and m_registry are separate objects that meet in the store; neither is told about the
// other's changes, yet the tests expect each to see them at once.
class ProfileTest : public SettingsDirTest
{
protected:
    void SetUp() override
    {
        // The base class prepares the settings folder before the profile is given its key.
        SettingsDirTest::SetUp();
        m_profile.SetRegistryKey(kKeyText, "Dolmi");
    }

    CProfile m_profile;
    CRegistry m_registry;
};

// A read of a missing entry returns the default but does not store it: both sections appear in the
// file as keys without values.
TEST_F(ProfileTest, FirstReadsCreateTheApplicationKeyAndBothSections)
{
    EXPECT_EQ(m_profile.GetProfileString("Recent File List", "File1", "none"), "none");
    EXPECT_EQ(m_profile.GetProfileInt("Settings", "PreviewPages", 0), 0u);

    EXPECT_EQ(m_registry.EnumSubKeys(kAppKey),
              (std::vector<std::string>{"Recent File List", "Settings"}));
    EXPECT_EQ(ReadStoreFile(), "Windows Registry Editor Version 5.00\n\n"
                               "[HKEY_CURRENT_USER\\software\\" +
                                   kKeyText +
                                   "\\Dolmi\\Recent File List]\n\n"
                                   "[HKEY_CURRENT_USER\\software\\" +
                                   kKeyText + "\\Dolmi\\Settings]\n");
}

TEST_F(ProfileTest, WithoutARegistryKeyReadsGiveDefaultsAndWritesAreDropped)
{
    // A profile of its own is needed here, because the fixture's has already been given its key.
    CProfile profile;
    EXPECT_EQ(profile.GetProfileString("Settings", "x", "default"), "default");
    EXPECT_EQ(profile.GetProfileInt("Settings", "x", 7), 7u);
    EXPECT_FALSE(profile.WriteProfileString("Settings", "x", "v"));
    EXPECT_FALSE(profile.WriteProfileInt("Settings", "x", 1));
    // Not even the folder may appear, so a refused write must stop before it prepares the store.
    EXPECT_FALSE(fs::exists(StoreFolder()));
}

TEST_F(ProfileTest, WritesStringsAndNumbersWithTheirTypes)
{
    ASSERT_TRUE(m_profile.WriteProfileString("Recent File List", "File1", "/home/me/점 & 선"));
    ASSERT_TRUE(m_profile.WriteProfileInt("Settings", "PreviewPages", 3));
    ASSERT_TRUE(m_profile.WriteProfileInt("Settings", "Negative", -2));

    EXPECT_EQ(m_registry.QueryValue(kAppKey + "\\Recent File List", "File1"),
              CRegistry::MakeString("/home/me/점 & 선"));
    // A number is stored as four bytes with the lowest first, so 3 becomes 3, 0, 0, 0.
    EXPECT_EQ(m_registry.QueryValue(kAppKey + "\\Settings", "PreviewPages"),
              (Value{REG_DWORD, {3, 0, 0, 0}}));
    // Section and entry names are found whatever their case, here in lower and upper case.
    EXPECT_EQ(m_profile.GetProfileString("recent file list", "FILE1"), "/home/me/점 & 선");
    EXPECT_EQ(m_profile.GetProfileInt("Settings", "PreviewPages", 0), 3u);
    // The value is written as signed and read back as unsigned: -2 keeps its 32 bits and comes out
    // as 0xFFFFFFFE.
    EXPECT_EQ(m_profile.GetProfileInt("Settings", "Negative", 0), 0xFFFFFFFEu);
    EXPECT_NE(ReadStoreFile().find("\"PreviewPages\"=dword:00000003\n"), std::string::npos);
}

// One stored value with both readings expected of it. The stored type plays no part in either;
// only the bytes do.
struct StoredCase
{
    const char* pszName;
    Value stored;
    std::string strAsText;
    UINT nAsNumber; // 99, the default, when the value does not fit four bytes
};

class ProfileReadsAnyType : public ProfileTest, public ::testing::WithParamInterface<StoredCase>
{
};

// The value goes in through m_registry because the profile's own writers can produce just text and
// numbers, not the binary and untyped rows.
TEST_P(ProfileReadsAnyType, AsTextAndAsNumber)
{
    const StoredCase& c = GetParam();
    ASSERT_TRUE(m_registry.CreateKey(kAppKey + "\\Section"));
    ASSERT_TRUE(m_registry.SetValue(kAppKey + "\\Section", "Entry", c.stored));
    EXPECT_EQ(m_profile.GetProfileString("Section", "Entry", "default"), c.strAsText);
    EXPECT_EQ(m_profile.GetProfileInt("Section", "Entry", 99), c.nAsNumber);
}

// Up to four bytes are read as a number, lowest first, with missing ones taken as zero: "ab" and
// its terminator are 61 62 00, giving 0x00006261. "abcd" needs five bytes with its terminator, so
// the default 99 comes back. As text, the bytes are taken up to the first null: 0x00333231 is
// stored as 31 32 33 00 and reads as "123". A value without bytes still exists, so it gives an
// empty text and 0 instead of the defaults.
INSTANTIATE_TEST_SUITE_P(
    Types, ProfileReadsAnyType,
    ::testing::Values(StoredCase{"Text", CRegistry::MakeString("ab"), "ab", 0x00006261u},
                      StoredCase{"LongText", CRegistry::MakeString("abcd"), "abcd", 99},
                      StoredCase{"TextWithNull", Value{REG_SZ, {'a', 0, 'b', 0}}, "a", 0x00620061u},
                      StoredCase{"Number", CRegistry::MakeDword(0x00333231), "123", 0x00333231u},
                      StoredCase{"Zero", CRegistry::MakeDword(0), "", 0u},
                      StoredCase{"ShortBinary", Value{REG_BINARY, {1, 2}}, "\x01\x02", 0x0201u},
                      StoredCase{"LongBinary", Value{REG_BINARY, {1, 2, 3, 4, 5}},
                                 "\x01\x02\x03\x04\x05", 99},
                      StoredCase{"NoBytes", Value{REG_NONE, {}}, "", 0u}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.pszName); });

// The default passes through the same unsigned return type as a stored number, so -1 arrives as
// 0xFFFFFFFF.
TEST_F(ProfileTest, MissingEntriesGiveTheDefault)
{
    EXPECT_EQ(m_profile.GetProfileString("Settings", "Missing", "default"), "default");
    EXPECT_EQ(m_profile.GetProfileInt("Settings", "Missing", -1), 0xFFFFFFFFu);
}

TEST_F(ProfileTest, DeletesASectionWithItsValuesOnly)
{
    ASSERT_TRUE(m_profile.WriteProfileString("Recent File List", "File1", "/a"));
    ASSERT_TRUE(m_profile.WriteProfileString("Recent File List", "File2", "/b"));
    ASSERT_TRUE(m_profile.WriteProfileInt("Settings", "PreviewPages", 3));
    ASSERT_TRUE(m_profile.DeleteProfileEntry("Recent File List", "File2"));
    EXPECT_EQ(m_profile.GetProfileString("Recent File List", "File2", "gone"), "gone");

    EXPECT_TRUE(m_profile.DeleteSection("Recent File List"));
    // Asked of the registry, because reading an entry through the profile would create the section
    // again.
    EXPECT_FALSE(m_registry.OpenKey(kAppKey + "\\Recent File List"));
    EXPECT_TRUE(m_registry.OpenKey(kAppKey + "\\Settings"));
    // Deleting a section that is no longer there reports failure.
    EXPECT_FALSE(m_profile.DeleteSection("Recent File List"));
}

TEST_F(ProfileTest, FailsSilentlyWhenTheStoreCannotBeRead)
{
    // A folder in the place of the store file makes it unreadable as a file, whatever rights the
    // test runs with.
    fs::create_directories(StoreFile());
    EXPECT_EQ(m_profile.GetProfileString("Settings", "x", "default"), "default");
    EXPECT_EQ(m_profile.GetProfileInt("Settings", "x", 5), 5u);
    EXPECT_FALSE(m_profile.WriteProfileString("Settings", "x", "v"));
    EXPECT_FALSE(m_profile.WriteProfileInt("Settings", "x", 1));
    // The failed writes must not have replaced what stands in the store's place.
    EXPECT_TRUE(fs::is_directory(StoreFile()));
}

TEST_F(ProfileTest, UnregisterDeletesTheApplicationKeyAndAnEmptyKeyTextKey)
{
    ASSERT_TRUE(m_profile.WriteProfileString("Recent File List", "File1", "/a"));
    ASSERT_TRUE(m_profile.WriteProfileInt("Settings", "PreviewPages", 3));
    // A key below a section shows that the whole tree under the application key is deleted, not
    // just its direct sections.
    ASSERT_TRUE(m_registry.CreateKey(kAppKey + "\\Settings\\Deeper"));
    ASSERT_TRUE(m_registry.CreateKey("software\\Other Vendor\\Tool"));

    m_profile.Unregister();
    EXPECT_FALSE(m_registry.OpenKey(kAppKey));
    // The key above goes too, since no other application is left under it; the neighbouring key
    // under "software" must survive.
    EXPECT_FALSE(m_registry.OpenKey("software\\" + kKeyText));
    EXPECT_TRUE(m_registry.OpenKey("software\\Other Vendor\\Tool"));
}

// The counterpart of the test before: the shared key stays because it still has a subkey, and that
// application's values remain readable.
TEST_F(ProfileTest, UnregisterKeepsTheKeyTextKeyWhileAnotherApplicationUsesIt)
{
    ASSERT_TRUE(m_profile.WriteProfileInt("Settings", "PreviewPages", 3));
    CProfile other;
    other.SetRegistryKey(kKeyText, "Other");
    ASSERT_TRUE(other.WriteProfileString("Settings", "Kept", "yes"));

    m_profile.Unregister();
    EXPECT_FALSE(m_registry.OpenKey(kAppKey));
    EXPECT_EQ(m_registry.EnumSubKeys("software\\" + kKeyText), std::vector<std::string>{"Other"});
    EXPECT_EQ(other.GetProfileString("Settings", "Kept"), "yes");
}

TEST_F(ProfileTest, CarriesAPreviewPageCountAndWritesNoneForZero)
{
    // What start-up and the exit step do with the preview page count.
    auto Run = [&]
    {
        UINT nPages = m_profile.GetProfileInt("Settings", "PreviewPages", 0);
        // Zero stands for "no entry" as well as being the default, so it is not written back;
        // otherwise each run would leave an entry behind.
        if (nPages != 0)
            m_profile.WriteProfileInt("Settings", "PreviewPages", static_cast<int>(nPages));
        return nPages;
    };
    ASSERT_TRUE(m_profile.WriteProfileInt("Settings", "PreviewPages", 3));
    std::string strBefore = ReadStoreFile();
    EXPECT_EQ(Run(), 3u);
    // Writing the number that is already stored leaves the file's text exactly as it was.
    EXPECT_EQ(ReadStoreFile(), strBefore);

    ASSERT_TRUE(m_profile.DeleteProfileEntry("Settings", "PreviewPages"));
    EXPECT_EQ(Run(), 0u);
    // The read inside Run may create the section, but no value may appear in it.
    EXPECT_FALSE(m_registry.QueryValue(kAppKey + "\\Settings", "PreviewPages"));
}

struct PolicyCase
{
    const char* pszName;
    const char* pszKey;
    // Empty means that neither the key nor the value is created before the question is asked.
    std::optional<Value> stored;
    bool bSet;
};

class ProfilePolicy : public ProfileTest, public ::testing::WithParamInterface<PolicyCase>
{
};

TEST_P(ProfilePolicy, IsSetOnlyByANonZeroNumber)
{
    const PolicyCase& c = GetParam();
    if (c.stored)
    {
        ASSERT_TRUE(m_registry.CreateKey(c.pszKey));
        ASSERT_TRUE(m_registry.SetValue(c.pszKey, "NoRecentDocsHistory", *c.stored));
    }
    EXPECT_EQ(m_profile.IsNoRecentDocsHistory(), c.bSet);
}

constexpr const char* kExplorer =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";

// The policy counts only as a REG_DWORD of four bytes that is not zero. "Binary" holds the same
// bytes as the number 1 and "ShortNumber" has the right type but one byte, and both are refused.
// "HighBit" would fail a test for a positive signed number. Key names are compared without regard
// to case, and the same value under another key has no effect.
INSTANTIATE_TEST_SUITE_P(
    Values, ProfilePolicy,
    ::testing::Values(PolicyCase{"One", kExplorer, CRegistry::MakeDword(1), true},
                      PolicyCase{"HighBit", kExplorer, CRegistry::MakeDword(0x80000000), true},
                      PolicyCase{"Zero", kExplorer, CRegistry::MakeDword(0), false},
                      PolicyCase{"Text", kExplorer, CRegistry::MakeString("1"), false},
                      PolicyCase{"Binary", kExplorer, Value{REG_BINARY, {1, 0, 0, 0}}, false},
                      PolicyCase{"ShortNumber", kExplorer, Value{REG_DWORD, {1}}, false},
                      PolicyCase{"OtherCase",
                                 "SOFTWARE\\microsoft\\WINDOWS\\currentversion\\policies\\explorer",
                                 CRegistry::MakeDword(1), true},
                      PolicyCase{"OtherKey",
                                 "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Network",
                                 CRegistry::MakeDword(1), false},
                      PolicyCase{"Missing", kExplorer, std::nullopt, false}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.pszName); });

// Unlike the reads of profile entries, this query must leave no trace in the store.
TEST_F(ProfileTest, ReadingThePolicyCreatesNothing)
{
    EXPECT_FALSE(m_profile.IsNoRecentDocsHistory());
    EXPECT_FALSE(fs::exists(StoreFile()));
}

} // namespace
