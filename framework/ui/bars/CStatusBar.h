#pragma once

#include "framework/core/AfxRes.h"
#include "framework/core/CRect.h"
#include "framework/ui/frame/CControlBar.h"

#include <memory>
#include <string>
#include <vector>

// Pane styles.
#define SBPS_NORMAL 0x0000u
#define SBPS_NOBORDERS 0x0100u
#define SBPS_POPOUT 0x0200u
#define SBPS_OWNERDRAW 0x1000u
#define SBPS_DISABLED 0x04000000u
#define SBPS_STRETCH 0x08000000u

// Status-bar control style: a size grip at the right end.
#define SBARS_SIZEGRIP 0x0100u

// The row of panes at the bottom of the frame. Pane 0 of a bar whose first
// indicator is ID_SEPARATOR is the message pane: it stretches and has no
// borders, and the bar's window text (WM_SETTEXT) goes to it. Every other pane
// is as wide as its indicator's string and shows it while enabled; a disabled
// pane (SBPS_DISABLED) keeps its width and shows nothing. Not dockable.
class CStatusBar : public CControlBar
{
    DECLARE_DYNAMIC(CStatusBar)

public:
    CStatusBar();
    ~CStatusBar() override;

    bool Create(CWnd* pParentWnd, UINT dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);

    // One pane per identifier; an identifier other than 0 names the string
    // that the pane shows. False when such a string is missing.
    bool SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const;
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    bool SetPaneText(int nIndex, const std::string& strText, bool bUpdate = true);
    std::string GetPaneText(int nIndex) const;
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    // The pane's rectangle in the bar's window coordinates.
    void GetItemRect(int nIndex, CRect* lpRect) const;
    // What the pane shows now: its text, or nothing while it is disabled.
    std::string GetPaneDisplayText(int nIndex) const;
    bool HasSizeGrip() const;

    // Updates the panes from the command route (Enable, SetText, SetCheck).
    void OnUpdateCmdUI(CFrameWnd* pTarget, AfxAutoDisable eAutoDisable) override;
    // The window text is the message pane's text (WM_SETTEXT comes here).
    void SetWindowText(const std::string& strText) override;
    // Paints at once the panes whose text has changed since they last
    // painted; the rest of the bar paints when the loop next turns.
    void UpdateWindow() override;
    std::string GetWindowText() const override;

    struct Impl;

private:
    // A bar is made by its own Create: the general window's Create would give
    // it a plain widget, so it stays out of reach.
    using CControlBar::Create;

    struct Pane
    {
        UINT nID = 0;
        UINT nStyle = SBPS_NORMAL;
        int cxWidth = 0; // text width, without the margin
        std::string strText;
    };
    void ShowPane(int nIndex);
    // Gives every pane the one height that fits every text the bar shows.
    void FixPaneHeights();

    std::vector<Pane> m_panes;
    int m_cyLine = 0; // the text height of every pane, whatever it shows
    std::unique_ptr<Impl> m_pImpl;
};
