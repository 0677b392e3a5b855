/* Constants of the resource script: window, dialog, control and version flags,
   key codes, languages and resource types. Only the script includes this
   header; the values are the standard ones of the resource formats. */
#pragma once

/* Window styles */
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_SYSMENU 0x00080000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L

/* Dialog styles */
#define DS_FIXEDSYS 0x0008L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L

/* Ordinals of the predefined control classes */
#define CTL_BUTTON 0x0080
#define CTL_STATIC 0x0082

/* Static and button control styles */
#define SS_LEFT 0x00000000L
#define SS_ICON 0x00000003L
#define SS_NOPREFIX 0x00000080L
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L

/* Virtual-key codes of the accelerator table */
#define VK_BACK 0x08
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F6 0x75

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
