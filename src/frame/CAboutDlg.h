#pragma once

#include "framework/ui/dialog/CDialog.h"

// The About box: the application icon, the program's name and version and the
// copyright notice, closed with its one button. It adds nothing to the dialog
// base; its template is IDD_ABOUTBOX.
class CAboutDlg : public CDialog
{
public:
    CAboutDlg();

protected:
    DECLARE_MESSAGE_MAP()
};
