/*
 * Finds the program's resources by type and number and turns their bytes into objects. One
 * module-wide image backs all lookups: it is parsed from the linked-in bytes on first use, unless
 * AfxSetResourceImage has put another in its place. The typed loaders go through LoadDecoded,
 * which finds the bytes and passes them to the type's own Decode.
 */
#include "framework/resource/AfxResource.h"

#include "framework/resource/CStringBlock.h"

// Defined by the library dolmi_resources when the program links it.
extern "C"
{
    // Weak symbols let the program link without the library; their addresses are then null, which
    // AfxGetLinkedResourceImage tests for.
    extern const std::uint8_t afxResourceImage[] __attribute__((weak));
    extern const std::uint8_t afxResourceImageEnd[] __attribute__((weak));
}

namespace
{
struct Module
{
    CResourceImage image;
    bool bLoaded = false;
};

Module& TheModule()
{
    // Built on the first call, so other static objects can load resources while they are being
    // constructed.
    static Module module;
    return module;
}

const CResourceImage& Image()
{
    Module& module = TheModule();
    if (!module.bLoaded)
    {
        module.image =
            CResourceImage::Parse(AfxGetLinkedResourceImage()).value_or(CResourceImage());
        // Set even if parsing failed; the empty image then stands and later lookups do not parse
        // again.
        module.bLoaded = true;
    }
    return module.image;
}

template <class T> std::optional<T> LoadDecoded(UINT nType, UINT nID)
{
    auto data = AfxFindResource(nType, nID);
    // Missing and undecodable resources look the same to the caller: both give nothing.
    if (!data)
        return std::nullopt;
    return T::Decode(*data);
}
} // namespace

std::span<const std::uint8_t> AfxGetLinkedResourceImage()
{
    const std::uint8_t* pBegin = afxResourceImage;
    const std::uint8_t* pEnd = afxResourceImageEnd;
    if (pBegin == nullptr || pEnd == nullptr || pEnd < pBegin)
        return {};
    return {pBegin, pEnd};
}

bool AfxSetResourceImage(std::span<const std::uint8_t> image)
{
    Module& module = TheModule();
    auto parsed = CResourceImage::Parse(image);
    module.image = parsed.value_or(CResourceImage());
    // Also set for bad bytes, or the next lookup would bring back the linked-in image instead of
    // finding nothing.
    module.bLoaded = true;
    return parsed.has_value();
}

void AfxResetResourceImage()
{
    // Only the flag is dropped; the next lookup parses the linked-in image and replaces the old
    // one.
    TheModule().bLoaded = false;
}

const CResourceImage& AfxGetResourceImage()
{
    return Image();
}

std::optional<std::span<const std::uint8_t>> AfxFindResource(UINT nType, UINT nID)
{
    return Image().FindData(nType, nID);
}

bool AfxLoadString(UINT nID, std::string& strText)
{
    auto block = LoadDecoded<CStringBlock>(RT_STRING, CStringBlock::BlockOf(nID));
    if (!block)
        return false;
    // Strings are stored in blocks, so a block can exist while this slot in it is empty. strText
    // changes only on success.
    const auto& str = block->m_strings[CStringBlock::IndexOf(nID)];
    if (!str)
        return false;
    strText = *str;
    return true;
}

std::string AfxLoadString(UINT nID)
{
    std::string strText;
    AfxLoadString(nID, strText);
    return strText;
}

std::optional<CMenuTemplate> AfxLoadMenuTemplate(UINT nID)
{
    return LoadDecoded<CMenuTemplate>(RT_MENU, nID);
}

std::optional<CAcceleratorTable> AfxLoadAccelerators(UINT nID)
{
    return LoadDecoded<CAcceleratorTable>(RT_ACCELERATOR, nID);
}

std::optional<CToolBarData> AfxLoadToolBar(UINT nID)
{
    return LoadDecoded<CToolBarData>(RT_TOOLBAR, nID);
}

std::optional<CDib> AfxLoadBitmap(UINT nID)
{
    return LoadDecoded<CDib>(RT_BITMAP, nID);
}

std::optional<CIconGroup> AfxLoadIconGroup(UINT nID)
{
    return LoadDecoded<CIconGroup>(RT_GROUP_ICON, nID);
}

std::vector<CDib> AfxLoadIconImages(UINT nID)
{
    std::vector<CDib> images;
    auto group = AfxLoadIconGroup(nID);
    if (!group)
        return images;
    for (const auto& entry : group->m_entries)
    {
        // The group holds only a directory; the pixels of each image are a separate RT_ICON
        // resource, found by the entry's number.
        auto data = AfxFindResource(RT_ICON, entry.m_nID);
        if (!data)
            continue;
        if (auto dib = CDib::Decode(*data, CDib::Layout::IconImage))
            images.push_back(std::move(*dib));
    }
    return images;
}

std::optional<CDialogTemplate> AfxLoadDialogTemplate(UINT nID)
{
    return LoadDecoded<CDialogTemplate>(RT_DIALOG, nID);
}

std::optional<CVersionInfo> AfxLoadVersionInfo(UINT nID)
{
    return LoadDecoded<CVersionInfo>(RT_VERSION, nID);
}

std::optional<std::string> AfxLoadManifest(UINT nID)
{
    auto data = AfxFindResource(RT_MANIFEST, nID);
    if (!data)
        return std::nullopt;
    return std::string(data->begin(), data->end());
}
