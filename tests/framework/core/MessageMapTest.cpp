/*
 * Runs commands through a two-level message map, then tests the menu-item updates and the edits by
 * command id that a menu offers. Command handlers log themselves in the shared g_calls, so a test
 * sees which of them ran and in what order. The menu fixture sends its update requests to the same
 * derived target through CCmdUI, so one pair of maps serves both halves. g_calls outlives a test
 * and has to be emptied before a dispatch is checked.
 */
#include "framework/core/AfxRes.h"
#include "framework/core/CCmdTarget.h"
#include "framework/core/CCmdUI.h"
#include "framework/core/CMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<std::string> g_calls;

class CBaseTarget : public CCmdTarget
{
public:
    void OnBaseNew() { g_calls.push_back("base new"); }
    void OnBaseOpen() { g_calls.push_back("base open"); }
    virtual void OnVirtualSave() { g_calls.push_back("base save"); }
    // Logs the offset from the first recent-file id, so ID_FILE_MRU_FILE1 + 2 gives "recent 2".
    // The result goes back to the routing: for the fourth id OnCmdMsg returns false although the
    // handler ran.
    bool OnRecent(UINT nID)
    {
        g_calls.push_back("recent " + std::to_string(nID - ID_FILE_MRU_FILE1));
        return nID != ID_FILE_MRU_FILE4;
    }
    void OnUpdateCheckOpen(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    void OnUpdatePassOn(CCmdUI* pCmdUI) { pCmdUI->ContinueRouting(); }
    void OnUpdateDisable(CCmdUI* pCmdUI) { pCmdUI->Enable(false); }

    DECLARE_MESSAGE_MAP()
};

// Copy and Cut have an update entry but no command entry, and Paste has neither; the graying tests
// rest on these gaps.
BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
ON_COMMAND(ID_FILE_NEW, &CBaseTarget::OnBaseNew)
ON_COMMAND(ID_FILE_OPEN, &CBaseTarget::OnBaseOpen)
ON_COMMAND(ID_FILE_SAVE, &CBaseTarget::OnVirtualSave)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, &CBaseTarget::OnRecent)
ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, &CBaseTarget::OnUpdateCheckOpen)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CBaseTarget::OnUpdatePassOn)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, &CBaseTarget::OnUpdateDisable)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget
{
public:
    void OnDerivedNew() { g_calls.push_back("derived new"); }
    void OnVirtualSave() override { g_calls.push_back("derived save"); }

    DECLARE_MESSAGE_MAP()
};

// Only New is repeated here and so hides the base entry; Open and Save are found by going on to
// the base map.
BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
ON_COMMAND(ID_FILE_NEW, &CDerivedTarget::OnDerivedNew)
END_MESSAGE_MAP()

class MessageMap : public ::testing::Test
{
protected:
    void SetUp() override { g_calls.clear(); }
    CDerivedTarget m_target;
};

TEST_F(MessageMap, OwnMapComesBeforeTheBaseMap)
{
    struct Case
    {
        UINT nID;
        bool bHandled;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {ID_FILE_NEW, true, {"derived new"}},
        {ID_FILE_OPEN, true, {"base open"}},
        {ID_FILE_SAVE, true, {"derived save"}}, // the entry calls the override
        {ID_FILE_MRU_FILE1 + 2, true, {"recent 2"}},
        {ID_FILE_MRU_FILE4, false, {"recent 3"}}, // an extended handler may pass it on
        {ID_EDIT_PASTE, false, {}},
    };
    for (const Case& c : cases)
    {
        // SetUp clears the log once per test, so each row needs its own reset; otherwise "derived
        // new" would still stand before "base open".
        g_calls.clear();
        EXPECT_EQ(m_target.OnCmdMsg(c.nID, CN_COMMAND, nullptr, nullptr), c.bHandled) << c.nID;
        EXPECT_EQ(g_calls, c.calls) << c.nID;
    }
}

TEST_F(MessageMap, HandlerInfoFindsWithoutDispatching)
{
    // Passing a non-null info turns the dispatch into a lookup: it fills in the target and the
    // entry, and no handler runs.
    AFX_CMDHANDLERINFO info;
    EXPECT_TRUE(m_target.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &m_target);
    ASSERT_NE(info.pEntry, nullptr);
    EXPECT_EQ(info.pEntry->nID, static_cast<UINT>(ID_FILE_NEW));
    EXPECT_TRUE(g_calls.empty());
}

class CMenuFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This order fixes the positions that the tests pass to Update: 0 New, 1 Open, 2 Cut, 3
        // Copy, 4 Paste.
        for (UINT nID : std::initializer_list<UINT>{ID_FILE_NEW, ID_FILE_OPEN, ID_EDIT_CUT,
                                                    ID_EDIT_COPY, ID_EDIT_PASTE})
            m_menu.AppendMenu(MF_STRING, nID, "item");
    }
    // Updates item nPos of the menu as the frame does before a pop-up opens.
    bool Update(int nPos, CCmdTarget& target)
    {
        CCmdUI state;
        state.m_pMenu = &m_menu;
        state.m_nIndex = static_cast<UINT>(nPos);
        state.m_nID = m_menu.GetMenuItemID(nPos);
        return state.DoUpdate(&target, AfxAutoDisable::Yes);
    }
    CMenu m_menu;
    CDerivedTarget m_target;
};

TEST_F(CMenuFixture, UpdateEnablesHandledCommandsAndGraysTheRest)
{
    for (int nPos = 0; nPos < 5; ++nPos)
        Update(nPos, m_target);
    // Zero means enabled and unchecked. New has no update handler, but the maps hold a command
    // handler for it, so the automatic rule leaves it enabled.
    EXPECT_EQ(m_menu.GetMenuState(ID_FILE_NEW, MF_BYCOMMAND), 0u);
    EXPECT_EQ(m_menu.GetMenuState(ID_FILE_OPEN, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    // ContinueRouting with no later target: the automatic rule decides.
    EXPECT_EQ(m_menu.GetMenuState(ID_EDIT_COPY, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    // Cut is grayed by its own update handler, Paste because nothing handles it.
    EXPECT_EQ(m_menu.GetMenuState(ID_EDIT_CUT, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(m_menu.GetMenuState(ID_EDIT_PASTE, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
}

TEST_F(CMenuFixture, UpdateHandlerResultReportsWhetherItTookTheRequest)
{
    EXPECT_TRUE(Update(1, m_target));  // Open: checked by its handler
    EXPECT_FALSE(Update(3, m_target)); // Copy: passed on
    EXPECT_FALSE(Update(0, m_target)); // New: no update handler
}

TEST(Menu, EditsByCommandReachIntoPopups)
{
    CMenu bar;
    auto pFile = std::make_unique<CMenu>();
    pFile->AppendMenu(MF_STRING, ID_FILE_NEW, "New");
    pFile->AppendMenu(MF_SEPARATOR);
    pFile->AppendMenu(MF_STRING | MF_GRAYED, ID_FILE_MRU_FILE1, "Recent");
    pFile->AppendMenu(MF_SEPARATOR);
    pFile->AppendMenu(MF_STRING, ID_APP_EXIT, "Exit");
    bar.AppendPopup(MF_STRING, std::move(pFile), "File");
    // The bar took ownership of the popup above, so pFile is null by now and the popup is reached
    // through the bar.
    CMenu* pPopup = bar.GetSubMenu(0);
    ASSERT_NE(pPopup, nullptr);
    // An item that opens a popup has no command and reports -1, while a separator reports 0.
    EXPECT_EQ(bar.GetMenuItemID(0), static_cast<UINT>(-1));
    EXPECT_EQ(pPopup->GetMenuItemID(1), 0u);

    unsigned nRevision = bar.GetRevision();
    // The bar holds only the popup, so the id must be found one level down. The new item goes in
    // at position 2, before the old one; deleting the old one leaves the new one at 2 and the
    // count at 5 + 1 - 1 = 5.
    EXPECT_TRUE(bar.InsertMenu(ID_FILE_MRU_FILE1, MF_STRING, ID_FILE_MRU_FILE2, "&1 a"));
    EXPECT_TRUE(bar.DeleteMenu(ID_FILE_MRU_FILE1, MF_BYCOMMAND));
    EXPECT_GT(bar.GetRevision(), nRevision);
    EXPECT_EQ(pPopup->GetMenuItemCount(), 5u);
    EXPECT_EQ(pPopup->GetMenuItemID(2), static_cast<UINT>(ID_FILE_MRU_FILE2));
    EXPECT_EQ(bar.GetMenuString(ID_FILE_MRU_FILE2, MF_BYCOMMAND), "&1 a");
    EXPECT_FALSE(bar.DeleteMenu(ID_FILE_MRU_FILE1, MF_BYCOMMAND));
    EXPECT_EQ(bar.GetMenuState(ID_FILE_MRU_FILE3, MF_BYCOMMAND), static_cast<UINT>(-1));
}

} // namespace
