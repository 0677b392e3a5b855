#pragma once

#include "framework/resource/AfxStyles.h"

// Frame and class styles of the window layer; the window styles are those
// of the templates.

// Frame styles: the document's name goes into the title, before the
// application's title with FWS_PREFIXTITLE.
#define FWS_ADDTOTITLE 0x00008000u
#define FWS_PREFIXTITLE 0x00004000u
#define FWS_SNAPTOBARS 0x00002000u

// Window class styles.
#define CS_VREDRAW 0x0001u
#define CS_HREDRAW 0x0002u
#define CS_DBLCLKS 0x0008u

// The framework's window class for frames and views.
#define AFX_WNDFRAMEORVIEW "AfxFrameOrView80su"

// Mouse-activation hit-test code for the client area.
#define HTCLIENT 1
