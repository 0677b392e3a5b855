#pragma once

#include "framework/core/AfxRes.h"
#include "framework/core/CRect.h"
#include "framework/ui/frame/CControlBar.h"

#include <memory>
#include <string>
#include <vector>

// Tool-bar control style: flat buttons that rise under the pointer.
#define TBSTYLE_FLAT 0x0800u

// Button styles and states as GetButtonStyle reports them.
#define TBBS_BUTTON 0x00000000u
#define TBBS_SEPARATOR 0x00000001u
#define TBBS_CHECKBOX 0x00000002u
#define TBBS_CHECKED 0x00010000u
#define TBBS_PRESSED 0x00020000u
#define TBBS_DISABLED 0x00040000u
#define TBBS_HIDDEN 0x00080000u
#define TBBS_INDETERMINATE 0x00100000u

// A row of command buttons made from a tool-bar resource and its bitmap. It
// docks in the frame's dock areas or floats in a small frame; a click sends
// the button's command to the frame (WM_COMMAND) after updating its state. With
// CBRS_TOOLTIPS it shows tips, with CBRS_FLYBY it shows the command's prompt
// in the frame's message pane while the pointer rests on a button.
class CToolBar : public CControlBar
{
    DECLARE_DYNAMIC(CToolBar)

public:
    CToolBar();
    ~CToolBar() override;

    bool CreateEx(CWnd* pParentWnd, UINT dwCtrlStyle = TBSTYLE_FLAT,
                  UINT dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);
    bool Create(CWnd* pParentWnd, UINT dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);

    // Loads the buttons from tool-bar resource nIDResource and their images
    // from the bitmap of the same number. False when either is missing or
    // malformed.
    bool LoadToolBar(UINT nIDResource);
    // Buttons by command, 0 for a separator; images are taken in order.
    bool SetButtons(const UINT* lpIDArray, int nIDCount);

    int GetCount() const;
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    // The item's rectangle in the bar's window coordinates.
    void GetItemRect(int nIndex, CRect* lpRect) const;
    // The image and button sizes (16 x 15 and 23 x 22 for the standard bar).
    CRect GetImageSize() const;
    CRect GetButtonSize() const;

    void OnUpdateCmdUI(CFrameWnd* pTarget, AfxAutoDisable eAutoDisable) override;
    // Floating: wraps the buttons into rows for the frame's width or height.
    CRect CalcDynamicLayout(int nLength, bool bByHeight) override;
    // The tool bar's window text is its small frame's caption.
    void SetWindowText(const std::string& strText) override;
    std::string GetWindowText() const override;

    struct Impl;

protected:
    // Lays the buttons out in a row, a column or wrapped rows.
    void OnBarStateChanged() override;

private:
    // A bar is made by its own Create: the general window's Create would give
    // it a plain widget, so it stays out of reach.
    using CControlBar::Create;

    std::unique_ptr<Impl> m_pImpl;
};
