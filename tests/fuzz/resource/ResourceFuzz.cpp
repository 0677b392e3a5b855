// Feeds arbitrary bytes to every resource decoder, and to the image parser
// with each entry of a parsed image handed to the decoder of its type. A
// decoder either rejects the bytes or gives a result whose parts agree with
// each other; it never reads outside them.
#include "framework/core/CMenu.h"
#include "framework/resource/AfxResource.h"
#include "framework/resource/CStringBlock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace
{
void Require(bool bCondition)
{
    if (!bCondition)
        std::abort();
}

void CheckDib(const CDib& dib, CDib::Layout layout)
{
    auto nPixels = static_cast<std::size_t>(dib.m_nWidth) * static_cast<std::size_t>(dib.m_nHeight);
    Require(dib.m_nWidth > 0 && dib.m_nHeight >= 0);
    Require(dib.m_pixels.size() == nPixels);
    Require(layout == CDib::Layout::IconImage ? dib.m_mask.size() == nPixels : dib.m_mask.empty());
    Require(dib.m_nBitCount > 8 || dib.m_palette.size() <= (1u << dib.m_nBitCount));
    Require(dib.ToArgb().size() == nPixels);
}

void DecodeAll(std::span<const std::uint8_t> data)
{
    CStringBlock::Decode(data);
    if (auto menu = CMenuTemplate::Decode(data))
        menu->CreateMenu();
    if (auto table = CAcceleratorTable::Decode(data))
        Require(!table->m_entries.empty() &&
                (table->m_entries.back().m_nFlags & CAcceleratorTable::fEnd) != 0);
    if (auto bar = CToolBarData::Decode(data))
        Require(2 * bar->m_items.size() + 8 <= data.size());
    for (auto layout : {CDib::Layout::Bitmap, CDib::Layout::IconImage})
    {
        if (auto dib = CDib::Decode(data, layout))
            CheckDib(*dib, layout);
    }
    if (auto group = CIconGroup::Decode(data))
        Require(6 + 14 * group->m_entries.size() <= data.size());
    if (auto dlg = CDialogTemplate::Decode(data))
        Require(dlg->m_items.size() * 24 <= data.size());
    CVersionInfo::Decode(data);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    std::span<const std::uint8_t> data(pData, nSize);
    DecodeAll(data);

    if (auto image = CResourceImage::Parse(data))
    {
        for (const auto& entry : image->GetEntries())
        {
            Require(entry.m_data.data() >= pData &&
                    entry.m_data.data() + entry.m_data.size() <= pData + nSize);
            DecodeAll(entry.m_data);
        }
        // The module's loaders on the same image.
        Require(AfxSetResourceImage(data));
        std::string strText;
        for (UINT nID : {0u, 1u, 100u, 128u, 57344u, 61856u})
            AfxLoadString(nID, strText);
        AfxLoadIconImages(128);
        AfxLoadMenuTemplate(128);
        AfxLoadManifest();
        AfxResetResourceImage();
    }
    return 0;
}
