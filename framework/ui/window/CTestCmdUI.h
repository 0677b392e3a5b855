#pragma once

// The update request that decides whether a command from a menu or a key may
// run: only an update handler that disables it stops it.

#include "framework/core/CCmdUI.h"

class CTestCmdUI : public CCmdUI
{
public:
    void Enable(bool bOn) override;
    void SetCheck(int) override {}
    void SetRadio(bool) override {}
    void SetText(const std::string&) override {}

    bool m_bEnabled = true;
};
