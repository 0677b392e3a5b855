#pragma once

#include "framework/core/AfxTypes.h"
#include "framework/resource/CAcceleratorTable.h"
#include "framework/resource/CDialogTemplate.h"
#include "framework/resource/CDib.h"
#include "framework/resource/CIconGroup.h"
#include "framework/resource/CMenuTemplate.h"
#include "framework/resource/CResourceImage.h"
#include "framework/resource/CToolBarData.h"
#include "framework/resource/CVersionInfo.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Resource types.
#define RT_CURSOR 1u
#define RT_BITMAP 2u
#define RT_ICON 3u
#define RT_MENU 4u
#define RT_DIALOG 5u
#define RT_STRING 6u
#define RT_ACCELERATOR 9u
#define RT_GROUP_CURSOR 12u
#define RT_GROUP_ICON 14u
#define RT_VERSION 16u
#define RT_MANIFEST 24u
#define RT_TOOLBAR 241u

// The program's resources. By default they come from the image that the
// program links in (the library dolmi_resources, which defines the symbols
// afxResourceImage and afxResourceImageEnd); without it there are none.
// A resource is found by type and number, in the language of the module
// (neutral by default) or else in any language.

// Makes image the module's resources from now on; the bytes must outlive
// their use. False, and no resources at all, when the bytes are not an image.
bool AfxSetResourceImage(std::span<const std::uint8_t> image);
// Goes back to the linked-in image.
void AfxResetResourceImage();
const CResourceImage& AfxGetResourceImage();
// The bytes of the linked-in image; empty when the program has none.
std::span<const std::uint8_t> AfxGetLinkedResourceImage();

std::optional<std::span<const std::uint8_t>> AfxFindResource(UINT nType, UINT nID);

// String nID as UTF-8; "" when there is no such string.
std::string AfxLoadString(UINT nID);
// Whether string nID exists; if so, strText receives it.
bool AfxLoadString(UINT nID, std::string& strText);

// The decoded resources; nothing when missing or damaged.
std::optional<CMenuTemplate> AfxLoadMenuTemplate(UINT nID);
std::optional<CAcceleratorTable> AfxLoadAccelerators(UINT nID);
std::optional<CToolBarData> AfxLoadToolBar(UINT nID);
std::optional<CDib> AfxLoadBitmap(UINT nID);
std::optional<CIconGroup> AfxLoadIconGroup(UINT nID);
// The images of icon group nID in directory order; empty when the group is
// missing, and without any image that is missing or damaged.
std::vector<CDib> AfxLoadIconImages(UINT nID);
std::optional<CDialogTemplate> AfxLoadDialogTemplate(UINT nID);
std::optional<CVersionInfo> AfxLoadVersionInfo(UINT nID = 1);
std::optional<std::string> AfxLoadManifest(UINT nID = 1);
