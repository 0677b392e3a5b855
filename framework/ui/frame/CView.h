#pragma once

#include "framework/ui/window/CWnd.h"

class CCmdUI;
class CDC;
class CDocument;
class CObject;

// A child window that shows a document. The frame makes it from its creation
// context as the child AFX_IDW_PANE_FIRST; creation attaches it to the
// context's document (CDocument::AddView) and destruction detaches it. It
// deletes itself when its window is destroyed. Commands reach its document
// after the view itself.
class CView : public CWnd
{
    DECLARE_DYNAMIC(CView)

public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // The first update after the document was made or opened: OnUpdate.
    virtual void OnInitialUpdate();
    // The document changed: the whole view is erased and drawn again.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // Draws the document; the device context has its defaults.
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* pDC, void* pInfo = nullptr);
    virtual void OnActivateView(bool bActivate, CView* pActivateView, CView* pDeactiveView);

    // WS_BORDER becomes the sunken client edge WS_EX_CLIENTEDGE; the class is
    // the framework's frame-or-view class.
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    // The view, then its document.
    bool OnCmdMsg(UINT nID, UINT nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Handlers.
    int OnCreate(CREATESTRUCT* lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);
    // The pane commands need a splitter window, which a view here never has:
    // their updates keep them disabled and the commands do nothing.
    bool OnSplitCmd(UINT nID);
    void OnUpdateSplitCmd(CCmdUI* pCmdUI);
    bool OnNextPaneCmd(UINT nID);
    void OnUpdateNextPaneMenu(CCmdUI* pCmdUI);

    CDocument* m_pDocument = nullptr;

protected:
    CView();
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()
};
