#pragma once

#include "framework/core/AfxMsgMap.h"
#include "framework/core/AfxTypes.h"
#include "framework/core/CCmdTarget.h"
#include "framework/core/CPoint.h"
#include "framework/core/CREATESTRUCT.h"
#include "framework/core/CRect.h"
#include "framework/ui/window/AfxWin.h"

#include <memory>
#include <string>
#include <vector>

class CFrameWnd;
class CMenu;
class QWidget;
struct CCreateContext;

// A window. The CWnd owns the window's widget (created by Create or CreateEx,
// or adopted from a bar with AfxAttachWidget); the widget's events arrive as
// window messages through WindowProc, which dispatches them through the
// message maps (OnWndMsg) and leaves the rest to DefWindowProc.
//
// Destroying the window (DestroyWindow, or a failed creation) sends WM_DESTROY
// to the window and then to its child windows, destroys the widget, and ends
// with PostNcDestroy, which frames and views override to delete themselves.
// Destroying the application's main window ends the message loop.
class CWnd : public CCmdTarget
{
    DECLARE_DYNCREATE(CWnd)

public:
    CWnd();
    ~CWnd() override;

    // Creation. PreCreateWindow may change the record first; then the widget
    // is made and WM_CREATE sent (its handler returning -1 fails the creation
    // and destroys the window). For a child window, nID is its child
    // identifier; pContext reaches OnCreate as lpCreateParams.
    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    virtual bool Create(const char* lpszClassName, const char* lpszWindowName, UINT dwStyle,
                        const CRect& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = nullptr);
    bool CreateEx(UINT dwExStyle, const char* lpszClassName, const char* lpszWindowName,
                  UINT dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID,
                  void* lpParam = nullptr);
    virtual bool DestroyWindow();
    // Whether the window exists (created and not yet destroyed).
    bool IsWindow() const;

    // State.
    virtual bool ShowWindow(int nCmdShow);
    virtual void UpdateWindow();
    virtual bool IsWindowVisible() const;
    virtual void BringWindowToTop();
    bool IsIconic() const;
    virtual void SetWindowText(const std::string& strText);
    virtual std::string GetWindowText() const;
    UINT GetStyle() const;
    UINT GetExStyle() const;
    bool ModifyStyle(UINT dwRemove, UINT dwAdd);
    bool ModifyStyleEx(UINT dwRemove, UINT dwAdd);

    // Family.
    CWnd* GetParent() const;
    virtual CFrameWnd* GetParentFrame() const;
    // This window as a frame, or null: how the base finds frames without
    // knowing them.
    virtual CFrameWnd* AsFrameWnd();
    // The child (or, for the descendant search, any descendant) with that
    // identifier, or null.
    CWnd* GetDlgItem(UINT nID) const;
    CWnd* GetDescendantWindow(UINT nID) const;
    std::vector<CWnd*> GetChildren() const;
    UINT GetDlgCtrlID() const;
    // The last pop-up window owned by this one that was active, or this window.
    CWnd* GetLastActivePopup();
    // The window's menu bar model, or null.
    virtual CMenu* GetMenu() const;

    // Geometry: the window's rectangle in screen coordinates.
    void GetWindowRect(CRect* lpRect) const;

    // Painting. Invalidate marks the area for the next paint; with bErase
    // false that paint draws over the picture already there.
    void Invalidate(bool bErase = true);
    void InvalidateRect(const CRect* lpRect, bool bErase = true);

    // Messages.
    virtual LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queues the message; delivered only while the window still exists.
    virtual bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                  bool bDeep = true);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Dispatches through the message maps; false when no entry took it.
    virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default procedure for the message being handled now.
    LRESULT Default();
    // WM_COMMAND: wParam's low word is the command; routes it with OnCmdMsg.
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);

    // The handlers of the standard messages; each does the default.
    int OnCreate(CREATESTRUCT* lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    bool OnQueryEndSession();
    void OnEndSession(bool bEnding);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);

    // The window's private state, defined by the Qt layer (framework/ui/window/CWndImpl.h).
    struct Impl;
    Impl& GetImpl() { return *m_pImpl; }
    const Impl& GetImpl() const { return *m_pImpl; }

protected:
    // Makes the widget that stands for the window, a child of pParentWidget
    // where there is one (a frame makes its main window instead); CreateEx
    // links it to the window, then calls OnWidgetCreated and sends WM_CREATE.
    virtual QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParentWidget);
    virtual void OnWidgetCreated();

    // Called last when the window has been destroyed; frames and views delete
    // themselves here.
    virtual void PostNcDestroy();

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<Impl> m_pImpl;
};

// The application's main window (AfxGetApp()->m_pMainWnd), or null.
CWnd* AfxGetMainWnd();

// Ends the message loop with the exit code.
void AfxPostQuitMessage(int nExitCode);

// Position parameters of the mouse messages: x in the low 16 bits, y in the
// high 16 bits, each sign-extended when unpacked.
inline LPARAM AfxMakePointParam(CPoint point)
{
    return static_cast<LPARAM>((static_cast<std::uint32_t>(point.y & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(point.x & 0xFFFF));
}
inline CPoint AfxPointFromParam(LPARAM lParam)
{
    return CPoint(static_cast<std::int16_t>(lParam & 0xFFFF),
                  static_cast<std::int16_t>((lParam >> 16) & 0xFFFF));
}
