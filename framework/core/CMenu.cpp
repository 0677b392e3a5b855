/*
 * Keeps a tree of menu items in which each pop-up item owns its submenu. Operations that take an
 * item and flags go through Find, which turns a position or command into the menu that directly
 * holds the item and its index there; changes are then made in that menu, which may be a nested
 * one. Touch carries each change up the parent links, so the revision of the top menu covers the
 * whole tree.
 */
#include "framework/core/CMenu.h"

namespace
{
// The flags that callers can read back; MF_BYPOSITION is absent because it describes how to look
// an item up, not the item.
constexpr UINT kStateBits =
    MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK;
// Doubles as the error result and, in AppendMenu, as a position past any item, which InsertMenu
// turns into an append.
constexpr UINT kNoItem = static_cast<UINT>(-1);
} // namespace

UINT CMenu::GetMenuItemCount() const
{
    return static_cast<UINT>(m_items.size());
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    if (nPos < 0 || static_cast<std::size_t>(nPos) >= m_items.size())
        return kNoItem;
    const Item& item = m_items[static_cast<std::size_t>(nPos)];
    if (item.pPopup)
        return kNoItem;
    return (item.nFlags & MF_SEPARATOR) != 0 ? 0 : item.nID;
}

CMenu::Location CMenu::Find(UINT nItem, UINT nFlags)
{
    // A position refers to this menu alone and never descends into pop-ups.
    if ((nFlags & MF_BYPOSITION) != 0)
    {
        if (nItem < m_items.size())
            return {this, nItem};
        return {};
    }
    for (std::size_t i = 0; i < m_items.size(); ++i)
    {
        Item& item = m_items[i];
        // A pop-up item has no command of its own, so a search by command looks inside it and can
        // never return the pop-up item itself.
        if (item.pPopup)
        {
            Location found = item.pPopup->Find(nItem, nFlags);
            if (found.pMenu != nullptr)
                return found;
        }
        else if ((item.nFlags & MF_SEPARATOR) == 0 && item.nID == nItem)
        {
            return {this, i};
        }
    }
    return {};
}

CMenu::Location CMenu::Find(UINT nItem, UINT nFlags) const
{
    return const_cast<CMenu*>(this)->Find(nItem, nFlags);
}

void CMenu::Touch()
{
    // Each ancestor is bumped too, so a view that watches just the top menu still notices a change
    // in a submenu.
    for (CMenu* pMenu = this; pMenu != nullptr; pMenu = pMenu->m_pParent)
        ++pMenu->m_nRevision;
}

UINT CMenu::GetMenuState(UINT nIDItem, UINT nFlags) const
{
    Location found = Find(nIDItem, nFlags);
    if (found.pMenu == nullptr)
        return kNoItem;
    return found.pMenu->m_items[found.nIndex].nFlags & kStateBits;
}

std::string CMenu::GetMenuString(UINT nIDItem, UINT nFlags) const
{
    Location found = Find(nIDItem, nFlags);
    if (found.pMenu == nullptr)
        return {};
    return found.pMenu->m_items[found.nIndex].strText;
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    if (nPos < 0 || static_cast<std::size_t>(nPos) >= m_items.size())
        return nullptr;
    return m_items[static_cast<std::size_t>(nPos)].pPopup.get();
}

void CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, const std::string& strText)
{
    InsertMenu(kNoItem, nFlags | MF_BYPOSITION, nIDNewItem, strText);
}

void CMenu::AppendPopup(UINT nFlags, std::unique_ptr<CMenu> pPopup, const std::string& strText)
{
    // pPopup must not be null. The parent link has to be set for later changes inside the pop-up
    // to reach this menu's revision.
    pPopup->m_pParent = this;
    m_items.push_back(Item{(nFlags & ~MF_BYPOSITION) | MF_POPUP, 0, strText, std::move(pPopup)});
    Touch();
}

bool CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem, const std::string& strText)
{
    // MF_POPUP is masked out because an item made here has no submenu; separators lose their ID
    // and text.
    Item item{nFlags & (kStateBits & ~MF_POPUP), (nFlags & MF_SEPARATOR) != 0 ? 0 : nIDNewItem,
              (nFlags & MF_SEPARATOR) != 0 ? std::string() : strText, nullptr};
    if ((nFlags & MF_BYPOSITION) != 0)
    {
        // Clamped to the end: position 9 in a menu of 3 items inserts at index 3.
        std::size_t nIndex = nPosition < m_items.size() ? nPosition : m_items.size();
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(nIndex), std::move(item));
        Touch();
        return true;
    }
    Location found = Find(nPosition, nFlags);
    if (found.pMenu == nullptr)
        return false;
    auto& items = found.pMenu->m_items;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(found.nIndex), std::move(item));
    found.pMenu->Touch();
    return true;
}

bool CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem, const std::string& strText)
{
    Location found = Find(nPosition, nFlags);
    if (found.pMenu == nullptr)
        return false;
    Item& item = found.pMenu->m_items[found.nIndex];
    // MF_POPUP follows whether a submenu exists, not the caller's flags, so this call can neither
    // make nor unmake a pop-up; the item's submenu is kept.
    item.nFlags = (nFlags & (kStateBits & ~MF_POPUP)) | (item.pPopup ? MF_POPUP : 0);
    if (!item.pPopup)
        item.nID = nIDNewItem;
    item.strText = strText;
    found.pMenu->Touch();
    return true;
}

bool CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    Location found = Find(nPosition, nFlags);
    if (found.pMenu == nullptr)
        return false;
    auto& items = found.pMenu->m_items;
    // Erasing a pop-up item destroys its submenu as well, so pointers obtained from GetSubMenu for
    // it become invalid.
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(found.nIndex));
    found.pMenu->Touch();
    return true;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return SetStateBits(nIDEnableItem, nEnable, MF_GRAYED | MF_DISABLED);
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    return SetStateBits(nIDCheckItem, nCheck, MF_CHECKED);
}

UINT CMenu::SetStateBits(UINT nItem, UINT nFlags, UINT nMask)
{
    Location found = Find(nItem, nFlags);
    if (found.pMenu == nullptr)
        return kNoItem;
    Item& item = found.pMenu->m_items[found.nIndex];
    UINT nPrevious = item.nFlags & nMask;
    // Bits outside nMask survive: enabling an item with flags 0x9 (checked, grayed) under mask 0x3
    // returns 0x1 and leaves 0x8.
    UINT nNew = (item.nFlags & ~nMask) | (nFlags & nMask);
    // An update that changes nothing leaves the revision alone, which spares views a needless
    // rebuild.
    if (nNew != item.nFlags)
    {
        item.nFlags = nNew;
        found.pMenu->Touch();
    }
    return nPrevious;
}
