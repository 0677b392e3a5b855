/*
 * Checks the menu, accelerator table and toolbar stored under IDR_MAINFRAME against expectations
 * written out by hand. Each resource is loaded afresh inside its test, so the tests share only
 * constant tables and can run in any order. The menu is checked twice, first as the parsed
 * template with its stored flags and then as the menu built from it. The toolbar is likewise read
 * both as raw bytes and as the parsed structure. An optional result is asserted to hold a value
 * before it is used.
 */
#include "framework/core/AfxRes.h"
#include "framework/core/CMenu.h"
#include "framework/resource/AfxResource.h"
#include "src/res/resource.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct MenuRow
{
    // Repeated on each row so that an item that moves to a neighbouring pop-up is noticed even
    // when the flat order of items stays the same.
    const char* pszPopup;
    UINT nID;
    const char* pszText; // "" for a separator
    UINT nFlags;         // as stored, end flag included
};

// Menu 128, pop-up by pop-up, in order.
const MenuRow kMenu[] = {
    {"파일(&F)", ID_FILE_NEW, "새로 만들기(&N)\tCtrl+N", 0},
    {"파일(&F)", ID_FILE_OPEN, "열기(&O)...\tCtrl+O", 0},
    {"파일(&F)", ID_FILE_SAVE, "저장(&S)\tCtrl+S", 0},
    {"파일(&F)", ID_FILE_SAVE_AS, "다른 이름으로 저장(&A)...", 0},
    {"파일(&F)", 0, "", 0},
    {"파일(&F)", ID_FILE_MRU_FILE1, "최근에 사용한 파일", MF_GRAYED},
    {"파일(&F)", 0, "", 0},
    {"파일(&F)", ID_APP_EXIT, "끝내기(&X)", MF_END},
    {"편집(&E)", ID_EDIT_UNDO, "실행 취소(&U)\tCtrl+Z", 0},
    {"편집(&E)", 0, "", 0},
    {"편집(&E)", ID_EDIT_CUT, "잘라내기(&T)\tCtrl+X", 0},
    {"편집(&E)", ID_EDIT_COPY, "복사(&C)\tCtrl+C", 0},
    {"편집(&E)", ID_EDIT_PASTE, "붙여넣기(&P)\tCtrl+V", MF_END},
    {"보기(&V)", ID_VIEW_TOOLBAR, "도구 모음(&T)", 0},
    {"보기(&V)", ID_VIEW_STATUS_BAR, "상태 표시줄(&S)", MF_END},
    {"도움말(&H)", ID_APP_ABOUT, "Dolmi 정보(&A)...", MF_END},
};
const char* const kPopups[] = {"파일(&F)", "편집(&E)", "보기(&V)", "도움말(&H)"};

struct AccelRow
{
    UINT nKey;
    UINT nModifiers;
    UINT nCmd;
};

constexpr UINT kCtrl = CAcceleratorTable::fControl;
constexpr UINT kShift = CAcceleratorTable::fShift;
constexpr UINT kAlt = CAcceleratorTable::fAlt;
// Rows are matched by index, so their order must be that of the resource. The virtual-key and end
// flags are left out here; the test adds them.
const AccelRow kAccelerators[] = {
    {'N', kCtrl, ID_FILE_NEW},    {'O', kCtrl, ID_FILE_OPEN},    {'S', kCtrl, ID_FILE_SAVE},
    {'Z', kCtrl, ID_EDIT_UNDO},   {'X', kCtrl, ID_EDIT_CUT},     {'C', kCtrl, ID_EDIT_COPY},
    {'V', kCtrl, ID_EDIT_PASTE},  {0x08, kAlt, ID_EDIT_UNDO},    {0x2E, kShift, ID_EDIT_CUT},
    {0x2D, kCtrl, ID_EDIT_COPY},  {0x2D, kShift, ID_EDIT_PASTE}, {0x75, 0, ID_NEXT_PANE},
    {0x75, kShift, ID_PREV_PANE},
};
} // namespace

TEST(MenuResource, MatchesTheMenuTable)
{
    auto menu = AfxLoadMenuTemplate(IDR_MAINFRAME);
    ASSERT_TRUE(menu.has_value());
    ASSERT_EQ(menu->m_items.size(), std::size(kPopups));

    // Runs on across the pop-ups, because kMenu is one flat list: the second pop-up starts at row
    // 8.
    std::size_t nRow = 0;
    for (std::size_t nPopup = 0; nPopup < menu->m_items.size(); ++nPopup)
    {
        const auto& popup = menu->m_items[nPopup];
        SCOPED_TRACE(kPopups[nPopup]);
        EXPECT_EQ(popup.m_strText, kPopups[nPopup]);
        bool bLast = nPopup + 1 == menu->m_items.size();
        EXPECT_EQ(popup.m_nFlags, MF_POPUP | (bLast ? MF_END : 0u));
        for (const auto& item : popup.m_children)
        {
            // An extra item in the resource stops the test here, before the row is read past the
            // end of kMenu.
            ASSERT_LT(nRow, std::size(kMenu));
            const MenuRow& row = kMenu[nRow++];
            // Already incremented, so the trace counts rows from 1.
            SCOPED_TRACE(nRow);
            EXPECT_STREQ(row.pszPopup, kPopups[nPopup]);
            EXPECT_EQ(item.m_nID, row.nID);
            EXPECT_EQ(item.m_strText, row.pszText);
            EXPECT_EQ(item.m_nFlags, row.nFlags);
            EXPECT_EQ(item.IsSeparator(), row.nID == 0);
            EXPECT_TRUE(item.m_children.empty());
        }
    }
    // Catches missing items, which the loop alone would pass over.
    EXPECT_EQ(nRow, std::size(kMenu));
}

TEST(MenuResource, BuildsTheMenuModel)
{
    auto tmpl = AfxLoadMenuTemplate(IDR_MAINFRAME);
    ASSERT_TRUE(tmpl.has_value());
    auto pMenu = tmpl->CreateMenu();
    ASSERT_EQ(pMenu->GetMenuItemCount(), 4u);
    CMenu* pFile = pMenu->GetSubMenu(0);
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(pFile->GetMenuItemCount(), 8u);
    // The template stores this separator with flags 0; the built menu reports it as MF_SEPARATOR.
    EXPECT_EQ(pFile->GetMenuState(4, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(pFile->GetMenuItemID(4), 0u);
    // Asked of the top menu, so the lookup by command has to reach into the pop-ups.
    EXPECT_EQ(pMenu->GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND), MF_GRAYED);
    // The template row carries MF_END, which must not show up in the built menu's state.
    EXPECT_EQ(pMenu->GetMenuState(ID_APP_EXIT, MF_BYCOMMAND), 0u);
    EXPECT_EQ(pMenu->GetMenuString(ID_FILE_NEW, MF_BYCOMMAND), "새로 만들기(&N)\tCtrl+N");
    EXPECT_EQ(pMenu->GetMenuState(0, MF_BYPOSITION) & MF_POPUP, MF_POPUP);
    EXPECT_EQ(pMenu->GetMenuString(3, MF_BYPOSITION), "도움말(&H)");
    EXPECT_EQ(pMenu->GetSubMenu(3)->GetMenuItemID(0), static_cast<UINT>(ID_APP_ABOUT));
}

TEST(AcceleratorResource, MatchesTheKeyTable)
{
    auto table = AfxLoadAccelerators(IDR_MAINFRAME);
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->m_entries.size(), std::size(kAccelerators));
    for (std::size_t i = 0; i < table->m_entries.size(); ++i)
    {
        SCOPED_TRACE(i + 1);
        const auto& entry = table->m_entries[i];
        const AccelRow& row = kAccelerators[i];
        // Only the last entry carries the end flag.
        bool bLast = i + 1 == table->m_entries.size();
        // Every entry is a virtual key without the no-invert flag.
        EXPECT_EQ(entry.m_nFlags, CAcceleratorTable::fVirtKey | row.nModifiers |
                                      (bLast ? static_cast<UINT>(CAcceleratorTable::fEnd) : 0u));
        EXPECT_EQ(entry.m_nKey, row.nKey);
        EXPECT_EQ(entry.m_nCmd, row.nCmd);
    }
}

TEST(ToolBarResource, HoldsTheLayoutWords)
{
    auto data = AfxFindResource(RT_TOOLBAR, IDR_MAINFRAME);
    ASSERT_TRUE(data.has_value());
    // Four header words, the fourth being the item count 10, then ten command IDs in which 0 is a
    // gap between buttons.
    const std::vector<unsigned> kWords = {1, 16,    15,    10,    57600, 57601, 57603,
                                          0, 57635, 57634, 57637, 0,     57607, 57664};
    // Checked first so that the byte pairs below stay in range: 14 words make 28 bytes.
    ASSERT_EQ(data->size(), 2 * kWords.size());
    // Words are stored low byte first: 57600 is the bytes 0x00 and 0xE1.
    for (std::size_t i = 0; i < kWords.size(); ++i)
        EXPECT_EQ((*data)[2 * i] | ((*data)[2 * i + 1] << 8), static_cast<int>(kWords[i])) << i;

    auto bar = AfxLoadToolBar(IDR_MAINFRAME);
    ASSERT_TRUE(bar.has_value());
    EXPECT_EQ(bar->m_nVersion, 1u);
    EXPECT_EQ(bar->m_nWidth, 16);
    EXPECT_EQ(bar->m_nHeight, 15);
    // The parsed items begin after the header and keep their zeros.
    EXPECT_EQ(bar->m_items, std::vector<UINT>(kWords.begin() + 4, kWords.end()));
}
