#pragma once

#include "framework/core/AfxMsg.h"
#include "framework/core/AfxRes.h"
#include "framework/core/CServiceInstall.h"
#include "framework/core/CUserInterface.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

// A user interface for tests without windows: it records every message box
// and file dialog, answers the dialogs from a script (a name, or nothing for
// Cancel) and counts the wait cursor. Installed for its lifetime.
class CFakeUserInterface : public CUserInterface
{
public:
    struct Box
    {
        std::string strText;
        std::string strCaption;
        UINT nType = 0;
    };

    // A fake is in force from its construction to its end.
    CFakeUserInterface() : m_install(*this) {}

    CFakeUserInterface(const CFakeUserInterface&) = delete;
    CFakeUserInterface& operator=(const CFakeUserInterface&) = delete;

    int MessageBox(const std::string& strText, const std::string& strCaption, UINT nType) override
    {
        m_boxes.push_back({strText, strCaption, nType});
        // The mask drops the bits outside the button set, such as the icon, so they do not affect
        // the answer.
        switch (nType & MB_TYPEMASK)
        {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return m_nYesNoAnswer;
        case MB_OKCANCEL:
            return IDOK;
        default:
            return IDOK;
        }
    }

    bool PromptFileName(CFileDialogRequest& request) override
    {
        // Recorded before the answer is filled in, so the entry keeps the name that the caller
        // proposed.
        m_requests.push_back(request);
        // An empty script means Cancel, as a nullopt entry does, but the nullopt uses up one place
        // in the queue.
        if (m_answers.empty())
            return false;
        const std::optional<std::string> answer = m_answers.front();
        m_answers.pop_front();
        if (!answer)
            return false;
        request.strFileName = *answer;
        return true;
    }

    void BeginWaitCursor() override
    {
        ++m_nWaitDepth;
        ++m_nWaitCount;
    }
    void EndWaitCursor() override { --m_nWaitDepth; }

    int RunMessageLoop() override { return 0; }

    std::vector<Box> m_boxes;
    std::vector<CFileDialogRequest> m_requests;
    std::deque<std::optional<std::string>> m_answers;
    int m_nYesNoAnswer = IDNO;
    // Back at 0 once each begin has had its end, while m_nWaitCount only grows.
    int m_nWaitDepth = 0;
    int m_nWaitCount = 0;

private:
    CServiceInstall<CUserInterface> m_install;
};
