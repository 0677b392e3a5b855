/*
 * Decodes a menu template into a tree of items and builds a CMenu from that tree. Decode checks
 * the header and ReadItems fills the tree, calling itself for each pop-up; damage at any depth
 * discards the whole result. CreateMenu walks the finished tree through Build and leaves it
 * unchanged.
 */
#include "framework/resource/CMenuTemplate.h"

#include "framework/core/CMenu.h"
#include "framework/resource/CResReader.h"

namespace
{
// Deeper nesting than this is taken for damage, not for a menu.
constexpr int kMaxDepth = 16;

void ReadItems(CResReader& reader, std::vector<CMenuTemplate::Item>& items, int nDepth)
{
    // The top level is depth 0, so 16 levels pass and a seventeenth throws; this bounds the
    // recursion on damaged data.
    CResReader::Check(nDepth < kMaxDepth);
    for (;;)
    {
        CMenuTemplate::Item item;
        item.m_nFlags = reader.Word();
        // A pop-up stores no command word: its text follows the flags directly, then its own items
        // up to their MF_END.
        if ((item.m_nFlags & MF_POPUP) == 0)
            item.m_nID = reader.Word();
        item.m_strText = reader.Text();
        if ((item.m_nFlags & MF_POPUP) != 0)
            ReadItems(reader, item.m_children, nDepth + 1);
        bool bEnd = (item.m_nFlags & MF_END) != 0;
        items.push_back(std::move(item));
        if (bEnd)
            return;
    }
}

void Build(const std::vector<CMenuTemplate::Item>& items, CMenu& menu)
{
    // These two bits describe how the template is stored, so they are stripped before the flags
    // reach the menu.
    constexpr UINT kStoredOnly = MF_END | MF_POPUP;
    for (const auto& item : items)
    {
        UINT nFlags = item.m_nFlags & ~kStoredOnly;
        if (item.IsPopup())
        {
            auto pPopup = std::make_unique<CMenu>();
            Build(item.m_children, *pPopup);
            menu.AppendPopup(nFlags, std::move(pPopup), item.m_strText);
        }
        else if (item.IsSeparator())
        {
            menu.AppendMenu(nFlags | MF_SEPARATOR);
        }
        else
        {
            menu.AppendMenu(nFlags, item.m_nID, item.m_strText);
        }
    }
}
} // namespace

bool CMenuTemplate::Item::IsPopup() const
{
    return (m_nFlags & MF_POPUP) != 0;
}

bool CMenuTemplate::Item::IsSeparator() const
{
    // A pop-up with an empty text keeps m_nID at 0 too, so it has to be ruled out first.
    return !IsPopup() && ((m_nFlags & MF_SEPARATOR) != 0 || (m_nID == 0 && m_strText.empty()));
}

std::optional<CMenuTemplate> CMenuTemplate::Decode(std::span<const std::uint8_t> data)
{
    CMenuTemplate menu;
    try
    {
        CResReader reader(data);
        std::uint16_t wVersion = reader.Word();
        std::uint16_t wHeaderSize = reader.Word();
        CResReader::Check(wVersion == 0);
        reader.Bytes(wHeaderSize);
        ReadItems(reader, menu.m_items, 0);
    }
    catch (const CResReader::CDamaged&)
    {
        return std::nullopt;
    }
    return menu;
}

std::unique_ptr<CMenu> CMenuTemplate::CreateMenu() const
{
    auto pMenu = std::make_unique<CMenu>();
    Build(m_items, *pMenu);
    return pMenu;
}
