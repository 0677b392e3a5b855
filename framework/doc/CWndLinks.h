#pragma once

#include "framework/core/AfxTypes.h"

#include <memory>

class CDocument;
class CFrameWnd;
class CObject;
class CView;
class CWnd;
struct CCreateContext;

// What the window-free layers ask of the windows: the views and frames that
// show a document, and the application's main window. Documents and templates
// hold views and frames only as links; the window layer implements these
// operations on them. Without windows (documents tested on their own) no view
// or frame exists, and AfxGetWndLinks() is null.
class CWndLinks
{
public:
    virtual ~CWndLinks() = default;

    // A view and its document: pDocument null detaches the view.
    virtual void SetDocument(CView* pView, CDocument* pDocument) = 0;
    virtual bool IsWindowVisible(const CView* pView) const = 0;
    virtual CFrameWnd* GetParentFrame(const CView* pView) const = 0;
    virtual bool DestroyWindow(CView* pView) = 0;

    // The frame as a window, and a window as a frame (null when it is none).
    virtual CWnd* GetWnd(CFrameWnd* pFrame) const = 0;
    virtual CFrameWnd* GetFrame(CWnd* pWnd) const = 0;
    // A frame made by its run-time class, loaded from resource nIDResource
    // for the context's document; null (the object gone) when it is no frame
    // or loading it fails.
    virtual CFrameWnd* LoadFrame(std::unique_ptr<CObject> pObject, UINT nIDResource,
                                 CCreateContext& context) = 0;
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDocument, bool bMakeVisible) = 0;
    virtual void ActivateFrame(CFrameWnd* pFrame) = 0;
    // Numbers the frame among its document's frames (0: the only one) and has
    // it compose its title again.
    virtual void UpdateFrameTitle(CFrameWnd* pFrame, int nWindow) = 0;
    virtual bool DestroyWindow(CFrameWnd* pFrame) = 0;

    virtual LRESULT SendMessage(CWnd* pWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) = 0;
};

// The window layer's links, installed by it; null where there are no windows.
CWndLinks* AfxGetWndLinks();
void AfxSetWndLinks(CWndLinks* pLinks);
// The links, where a view or frame exists and they must therefore be installed.
CWndLinks& AfxWndLinks();
