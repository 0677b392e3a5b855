#pragma once

#include "framework/core/AfxTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CMenu;

// A menu template (version 0): a tree of items, each with its flags as stored
// (MF_GRAYED, MF_POPUP, MF_END, ...), its command (none for a pop-up), its
// text and, for a pop-up, its items. A separator is an item with neither
// command nor text.
class CMenuTemplate
{
public:
    struct Item
    {
        UINT m_nFlags = 0;
        UINT m_nID = 0;
        std::string m_strText;
        std::vector<Item> m_children;

        bool IsPopup() const;
        bool IsSeparator() const;
    };

    static std::optional<CMenuTemplate> Decode(std::span<const std::uint8_t> data);

    // The menu model of the template: pop-ups with their items, separators
    // as MF_SEPARATOR items, the stored state flags kept.
    std::unique_ptr<CMenu> CreateMenu() const;

    std::vector<Item> m_items;
};
