#pragma once

#include "framework/core/CMenu.h"
#include "framework/core/CPoint.h"
#include "framework/ui/window/CWnd.h"

#include <memory>
#include <string>

class CControlBar;
class CFrameWnd;

// The small frame that holds a floating bar: a tool window over the main frame
// with a caption of its own (the bar's window text), a close box that hides
// the bar, a window menu on the caption whose last item is "&Hide", and
// resizable edges; the bar wraps its items to the frame's width. Dragging it
// by its caption onto an edge of the main frame docks the bar there; a double
// click on the caption docks it again where it was docked last.
class CMiniDockFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CMiniDockFrameWnd)

public:
    CMiniDockFrameWnd();
    ~CMiniDockFrameWnd() override;

    // Makes the small frame over pDockSite's window for pBar, which it hosts
    // while floating but never owns. Hidden until the bar shows it. Every
    // operation below needs a frame made by Create.
    bool Create(CFrameWnd* pDockSite, CControlBar* pBar);
    CControlBar* GetBar() const { return m_pBar; }

    // Puts the bar's window into the frame, and takes it out again (the
    // caller gives it a new parent at once).
    void HostBar();
    void ReleaseBar();
    // Moves the frame's top left corner to the screen point.
    void MoveTo(CPoint ptScreen);
    // Fits the frame around the bar's current layout.
    void RecalcLayout();

    // The window menu: "&Move", a separator and "&Hide" (string 61457).
    const CMenu& GetSystemMenu() const { return m_menuSystem; }
    // Carries out a command of the window menu (SC_MOVE, SC_CLOSE: hide).
    void OnSysCommand(UINT nID);
    // The caption's text: the bar's window text.
    std::string GetCaption() const;
    void SetCaption(const std::string& strCaption);

    // The window menu's Hide item and the close box: hide the bar and the frame.
    void OnHideBar();
    // A double click on the caption: dock the bar again.
    void OnDockBar();
    // The docking area of the main frame under a screen point, where dropping
    // the caption docks the bar; 0 for none.
    UINT DockBarFromPoint(CPoint ptScreen) const;

    struct Impl;

private:
    // The small frame is made for its bar only: the general window's Create
    // stays out of reach.
    using CWnd::Create;

    // The bar and the frame it docks in, which Create set.
    CControlBar& Bar() const;
    CFrameWnd& DockSite() const;

    CControlBar* m_pBar = nullptr;
    CFrameWnd* m_pDockSite = nullptr;
    CMenu m_menuSystem;
    std::unique_ptr<Impl> m_pImpl;
};
