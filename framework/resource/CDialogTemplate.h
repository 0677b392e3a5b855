#pragma once

#include "framework/resource/CResName.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// An extended dialog template (version 1, signature 0xFFFF): the dialog's
// fields, its font when DS_SETFONT is set, and its controls, each aligned to 4
// bytes. Class, text and menu are numbers or texts; positions and sizes are in
// dialog units.
class CDialogTemplate
{
public:
    struct Item
    {
        std::uint32_t m_nHelpID = 0;
        std::uint32_t m_nExStyle = 0;
        std::uint32_t m_nStyle = 0;
        int m_x = 0;
        int m_y = 0;
        int m_cx = 0;
        int m_cy = 0;
        std::int32_t m_nID = 0;
        CResName m_class;
        CResName m_text;
        std::vector<std::uint8_t> m_creationData;
    };

    // The style bit that says a font follows the caption.
    static constexpr std::uint32_t dsSetFont = 0x40;

    static std::optional<CDialogTemplate> Decode(std::span<const std::uint8_t> data);

    int m_nVersion = 0;
    int m_nSignature = 0;
    std::uint32_t m_nHelpID = 0;
    std::uint32_t m_nExStyle = 0;
    std::uint32_t m_nStyle = 0;
    int m_x = 0;
    int m_y = 0;
    int m_cx = 0;
    int m_cy = 0;
    CResName m_menu;
    CResName m_class;
    std::string m_strCaption;
    bool m_bHasFont = false;
    int m_nPointSize = 0;
    int m_nWeight = 0;
    bool m_bItalic = false;
    int m_nCharSet = 0;
    std::string m_strFaceName;
    std::vector<Item> m_items;
};
