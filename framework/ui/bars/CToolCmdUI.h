#pragma once

// The update request for one button of a tool bar: enabling and checking
// change the button's state; a text has nowhere to go.

#include "framework/core/CCmdUI.h"

class CToolBar;

class CToolCmdUI : public CCmdUI
{
public:
    explicit CToolCmdUI(CToolBar& bar) : m_bar(bar) {}

    void Enable(bool bOn) override;
    void SetCheck(int nCheck) override;
    void SetText(const std::string&) override {}

private:
    CToolBar& m_bar;
};
