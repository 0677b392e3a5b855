#pragma once

#include "framework/core/AfxTypes.h"

#include <memory>
#include <string>
#include <vector>

// Menu item flags, as menu templates and the menu operations use them.
#define MF_STRING 0x0000u
#define MF_ENABLED 0x0000u
#define MF_UNCHECKED 0x0000u
#define MF_BYCOMMAND 0x0000u
#define MF_GRAYED 0x0001u
#define MF_DISABLED 0x0002u
#define MF_BITMAP 0x0004u
#define MF_CHECKED 0x0008u
#define MF_POPUP 0x0010u
#define MF_MENUBARBREAK 0x0020u
#define MF_MENUBREAK 0x0040u
#define MF_END 0x0080u
#define MF_BYPOSITION 0x0400u
#define MF_SEPARATOR 0x0800u

// A menu: a list of items, each a command, a separator or a pop-up with a
// menu of its own. This is the model; the window layer shows it. Operations
// by command search the pop-ups too, depth first.
class CMenu
{
public:
    struct Item
    {
        UINT nFlags = MF_STRING;
        UINT nID = 0;
        std::string strText;
        std::unique_ptr<CMenu> pPopup;
    };

    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    UINT GetMenuItemCount() const;
    // The command of the item at nPos: 0 for a separator, UINT(-1) for a pop-up
    // or a position past the end.
    UINT GetMenuItemID(int nPos) const;
    // The item's flags (MF_GRAYED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, ...), or
    // UINT(-1) when there is no such item.
    UINT GetMenuState(UINT nIDItem, UINT nFlags) const;
    std::string GetMenuString(UINT nIDItem, UINT nFlags) const;
    CMenu* GetSubMenu(int nPos) const;
    const Item& GetItem(int nPos) const { return m_items.at(static_cast<std::size_t>(nPos)); }

    void AppendMenu(UINT nFlags, UINT nIDNewItem = 0, const std::string& strText = {});
    void AppendPopup(UINT nFlags, std::unique_ptr<CMenu> pPopup, const std::string& strText);
    // Inserts before the item that nPosition names; by position, a position
    // past the end appends.
    bool InsertMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem = 0,
                    const std::string& strText = {});
    bool ModifyMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem, const std::string& strText);
    bool DeleteMenu(UINT nPosition, UINT nFlags);
    // Both return the item's previous state bits, or UINT(-1) when there is no such item.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);

    // Bumped by every change, so that a view of the menu knows when to rebuild.
    unsigned GetRevision() const { return m_nRevision; }

private:
    struct Location
    {
        CMenu* pMenu = nullptr;
        std::size_t nIndex = 0;
    };
    Location Find(UINT nItem, UINT nFlags);
    Location Find(UINT nItem, UINT nFlags) const;
    // Replaces the item's state bits under nMask by those of nFlags; the
    // previous ones, or UINT(-1) when there is no such item.
    UINT SetStateBits(UINT nItem, UINT nFlags, UINT nMask);
    void Touch();

    std::vector<Item> m_items;
    unsigned m_nRevision = 0;
    CMenu* m_pParent = nullptr;
};
