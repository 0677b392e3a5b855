#pragma once

#include "framework/doc/CWindowService.h"

// The window layer's side of the service that documents and the application
// use on views and frames. One stateless object serves the whole program;
// the entry point installs it before any window exists.
class CQtWindowService final : public CWindowService
{
public:
    static CQtWindowService& Instance();

    void SetDocument(CView* pView, CDocument* pDocument) override;
    bool IsWindowVisible(const CView* pView) const override;
    CFrameWnd* GetParentFrame(const CView* pView) const override;
    bool DestroyWindow(CView* pView) override;

    CWnd* GetWnd(CFrameWnd* pFrame) const override;
    CFrameWnd* GetFrame(CWnd* pWnd) const override;
    CFrameWnd* LoadFrame(std::unique_ptr<CObject> pObject, UINT nIDResource,
                         CCreateContext& context) override;
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDocument, bool bMakeVisible) override;
    void ActivateFrame(CFrameWnd* pFrame) override;
    void UpdateFrameTitle(CFrameWnd* pFrame, int nWindow) override;
    bool DestroyWindow(CFrameWnd* pFrame) override;

    LRESULT SendMessage(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CQtWindowService() = default;
};
