/*
 * Decodes an extended dialog template in one forward pass: header, optional font, then the
 * controls. Each field's place depends on the variable-length ones before it, so the order of the
 * reads is the format itself and must not change. Damage anywhere gives nothing rather than a
 * partial dialog.
 */
#include "framework/resource/CDialogTemplate.h"

#include "framework/resource/CResReader.h"

std::optional<CDialogTemplate> CDialogTemplate::Decode(std::span<const std::uint8_t> data)
{
    CDialogTemplate dlg;
    try
    {
        CResReader reader(data);
        dlg.m_nVersion = reader.Word();
        dlg.m_nSignature = reader.Word();
        // These two values mark the extended layout; the older template starts directly with its
        // style and would be misread from here on.
        CResReader::Check(dlg.m_nVersion == 1 && dlg.m_nSignature == 0xFFFF);
        dlg.m_nHelpID = reader.DWord();
        dlg.m_nExStyle = reader.DWord();
        dlg.m_nStyle = reader.DWord();
        std::uint16_t nItems = reader.Word();
        dlg.m_x = reader.Short();
        dlg.m_y = reader.Short();
        dlg.m_cx = reader.Short();
        dlg.m_cy = reader.Short();
        dlg.m_menu = reader.NameOrOrdinal();
        dlg.m_class = reader.NameOrOrdinal();
        dlg.m_strCaption = reader.Text();
        // Without this bit no font bytes are stored, and reading them would swallow the start of
        // the controls.
        if ((dlg.m_nStyle & dsSetFont) != 0)
        {
            dlg.m_bHasFont = true;
            dlg.m_nPointSize = reader.Word();
            dlg.m_nWeight = reader.Word();
            dlg.m_bItalic = reader.Byte() != 0;
            dlg.m_nCharSet = reader.Byte();
            dlg.m_strFaceName = reader.Text();
        }
        // Each control takes at least 24 bytes; more controls cannot fit.
        CResReader::Check(reader.Remaining() / 24 >= nItems);
        for (std::uint16_t i = 0; i < nItems; ++i)
        {
            // The variable-length end of the header or of the previous control can stop off a
            // 4-byte boundary.
            reader.Align(4);
            Item item;
            item.m_nHelpID = reader.DWord();
            item.m_nExStyle = reader.DWord();
            item.m_nStyle = reader.DWord();
            item.m_x = reader.Short();
            item.m_y = reader.Short();
            item.m_cx = reader.Short();
            item.m_cy = reader.Short();
            item.m_nID = reader.Long();
            item.m_class = reader.NameOrOrdinal();
            item.m_text = reader.NameOrOrdinal();
            std::uint16_t nExtra = reader.Word();
            auto extra = reader.Bytes(nExtra);
            // Copied, so the template does not depend on the resource bytes afterwards; a length
            // of 0 leaves it empty.
            item.m_creationData.assign(extra.begin(), extra.end());
            dlg.m_items.push_back(std::move(item));
        }
    }
    catch (const CResReader::CDamaged&)
    {
        return std::nullopt;
    }
    return dlg;
}
