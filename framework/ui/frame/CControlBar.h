#pragma once

#include "framework/core/AfxRes.h"
#include "framework/core/CCmdUI.h"
#include "framework/core/CPoint.h"
#include "framework/core/CRect.h"
#include "framework/ui/window/CWnd.h"

#include <memory>
#include <string>

class CFrameWnd;
class CMiniDockFrameWnd;
class QMainWindow;

// Bar styles: the side a bar lies on, its borders and its behaviour.
#define CBRS_FLOATING 0x0001u
#define CBRS_SIZE_FIXED 0x0002u
#define CBRS_SIZE_DYNAMIC 0x0004u
#define CBRS_HIDE_INPLACE 0x0008u
#define CBRS_TOOLTIPS 0x0010u
#define CBRS_FLYBY 0x0020u
#define CBRS_FLOAT_MULTI 0x0040u
#define CBRS_BORDER_3D 0x0080u
#define CBRS_BORDER_LEFT 0x0100u
#define CBRS_BORDER_TOP 0x0200u
#define CBRS_BORDER_RIGHT 0x0400u
#define CBRS_BORDER_BOTTOM 0x0800u
#define CBRS_BORDER_ANY 0x0F00u
#define CBRS_ALIGN_LEFT 0x1000u
#define CBRS_ALIGN_TOP 0x2000u
#define CBRS_ALIGN_RIGHT 0x4000u
#define CBRS_ALIGN_BOTTOM 0x8000u
#define CBRS_ALIGN_ANY 0xF000u
#define CBRS_GRIPPER 0x00400000u
#define CBRS_NOALIGN 0x0000u
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)
#define CBRS_ALL 0x0040FFFFu

// A bar along an edge of a frame: the tool bar or the status bar. The frame
// keeps a list of its bars (AddControlBar/RemoveControlBar, called from
// Create and from the destructor), updates the visible ones on every idle pass
// (OnUpdateCmdUI) and shows, hides, docks and floats them.
//
// A bar that the frame docks lives in one of the frame's docking areas (the
// dock areas of the frame's main window); a floating bar lives in a small frame
// of its own (CMiniDockFrameWnd) that the bar owns.
class CControlBar : public CWnd
{
    DECLARE_DYNAMIC(CControlBar)

public:
    CControlBar();
    ~CControlBar() override;

    // The sides (CBRS_ALIGN_*) on which the user may dock the bar; 0 for none.
    void EnableDocking(UINT dwDockStyle);
    // The style, its alignment bits giving the side the bar lies on now
    // (CBRS_ALIGN_TOP while floating), CBRS_FLOATING while floating.
    UINT GetBarStyle() const;
    bool IsFloating() const;
    // The frame the bar belongs to (docked or floating): its parent frame.
    CFrameWnd* GetDockingFrame() const { return m_pDockSite; }

    // Docks the bar in the frame's docking area nDockBarID
    // (AFX_IDW_DOCKBAR_TOP/BOTTOM/LEFT/RIGHT), or with 0 in the area that
    // matches the bar's current alignment; a floating bar leaves its small
    // frame. CFrameWnd::DockControlBar comes here.
    void Dock(UINT nDockBarID = 0);
    // Floats the bar in its small frame with the frame's top left corner at
    // ptScreen. CFrameWnd::FloatControlBar comes here.
    void Float(CPoint ptScreen);
    // The docking area that holds the bar, or 0 while floating or undocked.
    UINT GetDockBarID() const;
    // The small frame of a floating bar, else null.
    CMiniDockFrameWnd* GetDockFrame() const;

    // Lays a floating bar's items out for a frame nLength wide (with
    // bByHeight: high) and gives the bar's size at (0, 0).
    virtual CRect CalcDynamicLayout(int nLength, bool bByHeight);

    // Updates the bar's items from the command route that starts at pTarget
    // (the frame); called on every idle pass and at the frame's initial update.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, AfxAutoDisable eAutoDisable) = 0;

    // A floating bar shows and hides together with its small frame; the
    // frame's View toggles (ShowControlBar, OnBarCheck) rely on this.
    bool ShowWindow(int nCmdShow) override;
    bool IsWindowVisible() const override;

protected:
    // Where a bar made with pParentWnd lives: the frame it belongs to
    // (pParentWnd itself when that is a frame, else the frame that holds it)
    // and the frame's Qt main window, whose areas hold the bar's widget. Both
    // null when pParentWnd is in no frame; the main window null when the
    // frame has no window.
    struct BarSite
    {
        CFrameWnd* pFrame = nullptr;
        QMainWindow* pMain = nullptr;
    };
    static BarSite FindBarSite(CWnd* pParentWnd);
    // Makes the bar's window a child of pParentWnd's frame with the bar style,
    // registers it with the frame; the derived Create gives the widget.
    bool CreateBar(CWnd* pParentWnd, UINT dwStyle, UINT nID);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    // Called after the bar docked (on a side with that orientation) or floated.
    virtual void OnBarStateChanged() {}
    // Notes the docking area that holds the bar now as the one a floating
    // bar docks in again; a drag that starts may take it out of the area.
    void RememberDockBar();

    UINT m_dwStyle = 0;     // CBRS_* bar style
    UINT m_dwDockStyle = 0; // sides it may dock on
    CFrameWnd* m_pDockSite = nullptr;
    std::unique_ptr<CMiniDockFrameWnd> m_pDockFrame; // while or since floating

    DECLARE_MESSAGE_MAP()

private:
    friend class CMiniDockFrameWnd;
    UINT m_nLastDockBarID = AFX_IDW_DOCKBAR_TOP; // where a floating bar docks again
    bool m_bFloating = false;
    bool m_bVisible = false; // the bar's own visibility (WS_VISIBLE)
};

// The tool tip of a command: the part of its string after the first line feed,
// up to the next one, cut to 79 characters. False when the command has no
// string (then no tip is shown).
bool AfxLoadToolTipText(UINT nID, std::string& strTip);
