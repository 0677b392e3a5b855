#pragma once

#include "framework/core/AfxRes.h"
#include "framework/core/CUserInterface.h"

#include <cstdio>
#include <string>

// A user interface without windows for the file driver: message boxes go to
// standard error (a benchmark run shows none), dialogs are cancelled and the
// wait cursor does nothing.
class CBenchUserInterface : public CUserInterface
{
public:
    int MessageBox(const std::string& strText, const std::string& strCaption, UINT) override
    {
        std::fprintf(stderr, "%s: %s\n", strCaption.c_str(), strText.c_str());
        m_nBoxes++;
        return IDOK;
    }
    bool PromptFileName(CFileDialogRequest&) override { return false; }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    int RunMessageLoop() override { return 0; }

    int m_nBoxes = 0;
};
