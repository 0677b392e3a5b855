// The program's resource numbers, shared by the resource script and the code.
#pragma once

#define IDR_MAINFRAME 128
#define IDR_DOCTYPE 129
#define IDD_ABOUTBOX 100
#define IDP_OLE_INIT_FAILED 100
