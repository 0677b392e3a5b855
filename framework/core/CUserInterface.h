#pragma once

#include "framework/core/CService.h"

#include "framework/core/AfxTypes.h"

#include <string>

// What a file dialog is asked to show, and the name it chose.
struct CFileDialogRequest
{
    enum class Kind
    {
        Open,   // accepts only an existing file
        SaveAs, // accepts a name in an existing folder; asks before replacing a file
    };
    Kind eKind = Kind::Open;
    std::string strTitle;
    std::string strFilterName; // the one filter; it lists every file
    std::string strFileName;   // the initial name; the chosen name on success
};

// The few things the framework's non-window core asks of a user interface.
// The Qt layer implements it; tests put in their own.
class CUserInterface
{
public:
    virtual ~CUserInterface() = default;

    // Shows a modal message box over the main window, if any; returns the
    // button chosen (IDOK, IDYES, ...). nType holds MB_* type and icon bits.
    virtual int MessageBox(const std::string& strText, const std::string& strCaption,
                           UINT nType) = 0;

    // Shows the file dialog modal to the main window; true when a name was chosen.
    virtual bool PromptFileName(CFileDialogRequest& request) = 0;

    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // Runs the message loop until the main window is destroyed, calling the
    // application's idle processing whenever the loop is about to wait.
    // Returns the exit code.
    virtual int RunMessageLoop() = 0;
};

// The user interface in use; null until one is installed (CServiceInstall).
inline CUserInterface* AfxGetUserInterface()
{
    return CService<CUserInterface>::Get();
}
