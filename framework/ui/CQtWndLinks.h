#pragma once

#include "framework/doc/CWndLinks.h"

// The window layer's side of the links that documents and the application
// hold to views and frames. One object serves the whole program; it is
// installed as AfxGetWndLinks() before any window exists.
class CQtWndLinks final : public CWndLinks
{
public:
    static CQtWndLinks& Instance();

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
    CQtWndLinks() = default;
};
