#pragma once

// The update request for one pane of a status bar: Enable shows or blanks its
// text, SetText changes the text, a check pops the pane out.

#include "framework/core/CCmdUI.h"

class CStatusBar;

class CStatusCmdUI : public CCmdUI
{
public:
    explicit CStatusCmdUI(CStatusBar& bar) : m_bar(bar) {}

    void Enable(bool bOn) override;
    void SetCheck(int nCheck) override;
    void SetText(const std::string& strText) override;

private:
    CStatusBar& m_bar;
};
