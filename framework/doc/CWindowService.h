#pragma once

#include "framework/core/AfxTypes.h"
#include "framework/core/CService.h"

#include <memory>

class CDocument;
class CFrameWnd;
class CObject;
class CView;
class CWnd;
struct CCreateContext;

// The window layer's service to the window-free layers: what documents,
// templates and the application do to the views and frames that show a
// document, and to the main window. They hold views and frames only as
// pointers they cannot call; the window layer implements these operations on
// them. Without windows (documents tested on their own) no view or frame
// exists, and AfxGetWindowService() is null.
class CWindowService
{
public:
    virtual ~CWindowService() = default;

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

// The window layer's service, installed with the window layer
// (CServiceInstall<CWindowService>); null where there are no windows.
inline CWindowService* AfxGetWindowService()
{
    return CService<CWindowService>::Get();
}
// The service, where a view or frame exists and it must therefore be installed.
CWindowService& AfxWindowService();
