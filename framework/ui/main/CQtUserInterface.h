#pragma once

#include "framework/core/CUserInterface.h"

class QMessageBox;

// The user interface of the running program: Qt message boxes over the main
// window, Qt's file dialog, the wait cursor, and the Qt event loop with the
// application's idle processing whenever the loop is about to wait after
// handling events that can have changed a state the pass shows
// (CIdleRequest).
class CQtUserInterface : public CUserInterface
{
public:
    CQtUserInterface() = default;

    int MessageBox(const std::string& strText, const std::string& strCaption, UINT nType) override;
    bool PromptFileName(CFileDialogRequest& request) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    int RunMessageLoop() override;

    // The application's idle processing, as the loop runs it: OnIdle with
    // counts 0, 1, ... while it asks for more.
    static void RunIdle();

private:
    // Runs the box; over a wait cursor it shows the ordinary arrow.
    void ExecWithArrow(QMessageBox& box) const;

    int m_nWaitCursorCount = 0;
};
