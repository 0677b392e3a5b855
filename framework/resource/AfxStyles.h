/* Window, dialog and control styles with their standard numbers, as the
   dialog templates carry them. Both the framework and the resource scripts
   include this header: a script compiles with RC_INVOKED defined, and its
   compiler takes no unsigned suffix. */
#pragma once

#ifdef RC_INVOKED
#define AFX_STYLE(n) n
#else
#define AFX_STYLE(n) n##u
#endif

/* Window styles */
#define WS_OVERLAPPED AFX_STYLE(0x00000000)
#define WS_POPUP AFX_STYLE(0x80000000)
#define WS_CHILD AFX_STYLE(0x40000000)
#define WS_MINIMIZE AFX_STYLE(0x20000000)
#define WS_VISIBLE AFX_STYLE(0x10000000)
#define WS_DISABLED AFX_STYLE(0x08000000)
#define WS_CLIPSIBLINGS AFX_STYLE(0x04000000)
#define WS_CLIPCHILDREN AFX_STYLE(0x02000000)
#define WS_MAXIMIZE AFX_STYLE(0x01000000)
#define WS_CAPTION AFX_STYLE(0x00C00000)
#define WS_BORDER AFX_STYLE(0x00800000)
#define WS_DLGFRAME AFX_STYLE(0x00400000)
#define WS_VSCROLL AFX_STYLE(0x00200000)
#define WS_HSCROLL AFX_STYLE(0x00100000)
#define WS_SYSMENU AFX_STYLE(0x00080000)
#define WS_THICKFRAME AFX_STYLE(0x00040000)
#define WS_GROUP AFX_STYLE(0x00020000)
#define WS_TABSTOP AFX_STYLE(0x00010000)
#define WS_MINIMIZEBOX AFX_STYLE(0x00020000)
#define WS_MAXIMIZEBOX AFX_STYLE(0x00010000)
#define WS_OVERLAPPEDWINDOW                                                                        \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

/* Extended window styles */
#define WS_EX_DLGMODALFRAME AFX_STYLE(0x00000001)
#define WS_EX_TOOLWINDOW AFX_STYLE(0x00000080)
#define WS_EX_WINDOWEDGE AFX_STYLE(0x00000100)
#define WS_EX_CLIENTEDGE AFX_STYLE(0x00000200)

/* Dialog styles: a shell-font dialog has both DS_SETFONT and DS_FIXEDSYS */
#define DS_FIXEDSYS AFX_STYLE(0x0008)
#define DS_SETFONT AFX_STYLE(0x0040)
#define DS_MODALFRAME AFX_STYLE(0x0080)
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

/* Ordinals of the predefined control classes */
#define CTL_BUTTON 0x0080
#define CTL_STATIC 0x0082

/* Static control styles: the type in the low bits, then the flags */
#define SS_TYPEMASK AFX_STYLE(0x0000001F)
#define SS_LEFT AFX_STYLE(0x00000000)
#define SS_CENTER AFX_STYLE(0x00000001)
#define SS_RIGHT AFX_STYLE(0x00000002)
#define SS_ICON AFX_STYLE(0x00000003)
#define SS_LEFTNOWORDWRAP AFX_STYLE(0x0000000C)
#define SS_NOPREFIX AFX_STYLE(0x00000080)

/* Button styles */
#define BS_TYPEMASK AFX_STYLE(0x0000000F)
#define BS_PUSHBUTTON AFX_STYLE(0x00000000)
#define BS_DEFPUSHBUTTON AFX_STYLE(0x00000001)
