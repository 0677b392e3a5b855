/* Constants of the resource script: the framework's styles and key codes,
   and the version flags, languages and resource types. Only the script
   includes this header; the values are the standard ones of the resource
   formats. */
#pragma once

#include "framework/resource/AfxKeys.h"
#include "framework/resource/AfxStyles.h"

/* Version block */
#define VS_VERSION_INFO 1
#define VS_FFI_FILEFLAGSMASK 0x0000003FL
#define VOS__WINDOWS32 0x00000004L
#define VFT_APP 0x00000001L
#define VFT2_UNKNOWN 0x00000000L

/* Languages: primary and sub-language */
#define LANG_KOREAN 0x12
#define LANG_ENGLISH 0x09
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01

/* Resource types the script names by number */
#define RT_MANIFEST 24
#define RT_TOOLBAR 241
#define CREATEPROCESS_MANIFEST_RESOURCE_ID 1
