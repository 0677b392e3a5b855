#pragma once

#include "framework/core/CUserInterface.h"

// The user interface of the running program: Qt message boxes over the main
// window, Qt's file dialog, the wait cursor, and the Qt event loop with the
// application's idle processing whenever the loop is about to wait after
// handling events. A wake-up that delivered no event to any object ran
// nothing of the program, so it changed nothing an idle pass would show,
// and ends without one.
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
    // Asks for an idle pass before the loop next waits, for state that
    // changed without an event (a report read by a native event filter).
    static void RequestIdle() { s_bIdlePending = true; }

private:
    static inline bool s_bIdlePending = false;

    int m_nWaitCursorCount = 0;
};
