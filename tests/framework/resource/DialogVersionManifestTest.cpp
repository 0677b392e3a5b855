/*
 * Compares the about box template, the version block and the manifest with expected values written
 * out by hand. Each test loads its resource through an AfxLoad function, stops if nothing came
 * back, and then checks the decoded fields one by one. Lists are checked for length before they
 * are walked by index, and their order counts as part of the expectation.
 */
#include "framework/core/AfxRes.h"
#include "framework/resource/AfxResource.h"
#include "src/res/resource.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The expected fields of one dialog control. CResName is used for class and text because either
// may be a number or a string: the first row's text is the number 128, the others are strings.
struct ControlRow
{
    CResName klass;
    std::int32_t nID;
    CResName text;
    std::uint32_t nStyle;
    int x, y, cx, cy;
};

// Stands in the order of the template, since the test pairs row i with item i. The id is signed so
// that -1 can be written as it is.
const ControlRow kControls[] = {
    {CResName(0x0082u), -1, CResName(128u), 0x50000003, 11, 17, 20, 20},
    {CResName(0x0082u), -1, CResName(std::string("Dolmi 버전 1.0")), 0x50020080, 40, 10, 119, 8},
    {CResName(0x0082u), -1, CResName(std::string("Copyright (C) 2026")), 0x50020000, 40, 25, 119,
     8},
    {CResName(0x0080u), IDOK, CResName(std::string("확인")), 0x50030001, 178, 7, 50, 16},
};

// Seven lines joined by CRLF, with no line end after the last.
const char kManifest[] =
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r\n"
    "  <dependency>\r\n"
    "    <dependentAssembly>\r\n"
    "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" "
    "version=\"6.0.0.0\" processorArchitecture=\"x86\" publicKeyToken=\"6595b64144ccf1df\" "
    "language=\"*\"></assemblyIdentity>\r\n"
    "    </dependentAssembly>\r\n"
    "  </dependency>\r\n"
    "</assembly>";
} // namespace

TEST(AboutBoxTemplate, HasEveryField)
{
    auto dlg = AfxLoadDialogTemplate(IDD_ABOUTBOX);
    // A fatal check, because the lines below dereference dlg.
    ASSERT_TRUE(dlg.has_value());
    EXPECT_EQ(dlg->m_nVersion, 1);
    EXPECT_EQ(dlg->m_nSignature, 0xFFFF);
    EXPECT_EQ(dlg->m_nHelpID, 0u);
    EXPECT_EQ(dlg->m_nExStyle, 0u);
    EXPECT_EQ(dlg->m_nStyle, 0x80C800C8u);
    EXPECT_EQ(dlg->m_x, 0);
    EXPECT_EQ(dlg->m_y, 0);
    EXPECT_EQ(dlg->m_cx, 235);
    EXPECT_EQ(dlg->m_cy, 55);
    EXPECT_TRUE(dlg->m_menu.IsEmpty());
    EXPECT_TRUE(dlg->m_class.IsEmpty());
    EXPECT_EQ(dlg->m_strCaption, "Dolmi 정보");
    EXPECT_TRUE(dlg->m_bHasFont);
    EXPECT_EQ(dlg->m_nPointSize, 9);
    EXPECT_EQ(dlg->m_nWeight, 0);
    EXPECT_FALSE(dlg->m_bItalic);
    EXPECT_EQ(dlg->m_nCharSet, 1);
    EXPECT_EQ(dlg->m_strFaceName, "MS 셸 대화 상자");

    // Must be fatal: the loop takes its bound from m_items but also indexes kControls with it.
    ASSERT_EQ(dlg->m_items.size(), std::size(kControls));
    for (std::size_t i = 0; i < dlg->m_items.size(); ++i)
    {
        // Names the control in failure messages, counted from 1.
        SCOPED_TRACE(i + 1);
        const auto& item = dlg->m_items[i];
        const auto& row = kControls[i];
        EXPECT_EQ(item.m_nHelpID, 0u);
        EXPECT_EQ(item.m_nExStyle, 0u);
        EXPECT_EQ(item.m_nStyle, row.nStyle);
        EXPECT_EQ(item.m_x, row.x);
        EXPECT_EQ(item.m_y, row.y);
        EXPECT_EQ(item.m_cx, row.cx);
        EXPECT_EQ(item.m_cy, row.cy);
        EXPECT_EQ(item.m_nID, row.nID);
        EXPECT_EQ(item.m_class, row.klass);
        EXPECT_EQ(item.m_text, row.text);
        EXPECT_TRUE(item.m_creationData.empty());
    }
    // The copyright notice is one line.
    EXPECT_EQ(dlg->m_items[2].m_text.m_strName.find('\n'), std::string::npos);
}

TEST(VersionBlock, HasEveryField)
{
    auto info = AfxLoadVersionInfo(1);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->m_dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(info->m_dwStrucVersion, 0x00010000u);
    EXPECT_EQ(info->m_dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(info->m_dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(info->m_dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(info->m_dwProductVersionLS, 0x00000001u);
    EXPECT_EQ(info->m_dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(info->m_dwFileFlags, 0u);
    EXPECT_EQ(info->m_dwFileOS, 4u);
    EXPECT_EQ(info->m_dwFileType, 1u);
    EXPECT_EQ(info->m_dwFileSubtype, 0u);
    EXPECT_EQ(info->m_dwFileDateMS, 0u);
    EXPECT_EQ(info->m_dwFileDateLS, 0u);

    ASSERT_EQ(info->m_stringTables.size(), 1u);
    const auto& table = info->m_stringTables[0];
    // The key is language and code page in hexadecimal: 0412, and 03b5, which is 949. The
    // translation pair at the end of this test must name the same two numbers.
    EXPECT_EQ(table.m_strKey, "041203b5");
    const char* const kNames[] = {"CompanyName",  "FileDescription", "FileVersion",
                                  "InternalName", "LegalCopyright",  "OriginalFilename",
                                  "ProductName",  "ProductVersion"};
    ASSERT_EQ(table.m_values.size(), std::size(kNames));
    // Compares by position, so the names must be kept in stored order and not sorted or hashed.
    for (std::size_t i = 0; i < table.m_values.size(); ++i)
    {
        EXPECT_EQ(table.m_values[i].first, kNames[i]);
        EXPECT_FALSE(table.m_values[i].second.empty()) << kNames[i];
    }
    EXPECT_EQ(info->GetValue("FileVersion"), "1.0.0.1");
    EXPECT_EQ(info->GetValue("ProductVersion"), "1.0.0.1");
    EXPECT_EQ(info->GetValue("InternalName"), "Dolmi.exe");
    EXPECT_EQ(info->GetValue("OriginalFilename"), "Dolmi.exe");
    // A name that the table does not hold gives an empty string.
    EXPECT_EQ(info->GetValue("Comments"), "");

    ASSERT_EQ(info->m_translations.size(), 1u);
    EXPECT_EQ(info->m_translations[0].first, 0x0412);
    EXPECT_EQ(info->m_translations[0].second, 949);
}

TEST(Manifest, IsTheCommonControlsDependencyAsStored)
{
    auto manifest = AfxLoadManifest(1);
    ASSERT_TRUE(manifest.has_value());
    EXPECT_EQ(manifest->size(), 362u);
    EXPECT_EQ(*manifest, kManifest);
    // The text must begin directly with the markup, without a UTF-8 byte order mark.
    EXPECT_NE(manifest->substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(manifest->find("<?xml"), std::string::npos);
    // Every line feed ends a CRLF pair.
    for (std::size_t i = 0; i < manifest->size(); ++i)
    {
        // Looks both ways, so a carriage return without a line feed fails as well. The tests for
        // the first and last position come first and keep the index inside the string.
        bool bBad =
            ((*manifest)[i] == '\n' && (i == 0 || (*manifest)[i - 1] != '\r')) ||
            ((*manifest)[i] == '\r' && (i + 1 == manifest->size() || (*manifest)[i + 1] != '\n'));
        EXPECT_FALSE(bBad) << "bare line end at " << i;
    }
    // Six line ends for seven lines. This also shows that the loop above had line ends to look at.
    EXPECT_EQ(std::count(manifest->begin(), manifest->end(), '\n'), 6);
}
