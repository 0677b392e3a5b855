/*
 * Ties a window to a document and to its parent frame's active view. Creation attaches the view to
 * the document named in the creation context; destruction clears the frame's active view, then
 * leaves the document and deletes the object. Painting runs from OnPaint through OnPrepareDC to
 * OnDraw. Commands try the view first and then its document, and the split and pane commands are
 * declined here.
 */
#include "framework/ui/frame/CView.h"

#include "framework/core/AfxRes.h"
#include "framework/core/CCmdUI.h"
#include "framework/doc/CCreateContext.h"
#include "framework/doc/CDocument.h"
#include "framework/ui/frame/CFrameWnd.h"
#include "framework/ui/window/CPaintDC.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_PAINT()
ON_WM_MOUSEACTIVATE()
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMessage)
ON_COMMAND_EX(ID_WINDOW_SPLIT, &CView::OnSplitCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_SPLIT, &CView::OnUpdateSplitCmd)
ON_COMMAND_EX(ID_NEXT_PANE, &CView::OnNextPaneCmd)
ON_UPDATE_COMMAND_UI(ID_NEXT_PANE, &CView::OnUpdateNextPaneMenu)
ON_COMMAND_EX(ID_PREV_PANE, &CView::OnNextPaneCmd)
ON_UPDATE_COMMAND_UI(ID_PREV_PANE, &CView::OnUpdateNextPaneMenu)
END_MESSAGE_MAP()

CView::CView() = default;

// Detaches a view that is deleted directly, without passing through PostNcDestroy, while its
// document is still set.
CView::~CView()
{
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

void CView::OnInitialUpdate()
{
    // The first update has no sender and no hint; the default OnUpdate then invalidates the whole
    // view.
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    (void)pSender;
    (void)lHint;
    (void)pHint;
    Invalidate(true);
}

void CView::OnPrepareDC(CDC* pDC, void* pInfo)
{
    // Nothing to prepare: the device context keeps its defaults.
    (void)pDC;
    (void)pInfo;
}

void CView::OnActivateView(bool bActivate, CView* pActivateView, CView* pDeactiveView)
{
    (void)bActivate;
    (void)pActivateView;
    (void)pDeactiveView;
}

bool CView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass.empty())
        cs.lpszClass = AFX_WNDFRAMEORVIEW;
    // Trades the plain border for a sunken client edge, so that the window doesn't get both.
    if ((cs.style & WS_BORDER) != 0)
    {
        cs.style &= ~WS_BORDER;
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    return true;
}

bool CView::OnCmdMsg(UINT nID, UINT nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return true;
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

int CView::OnCreate(CREATESTRUCT* lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The cast is unchecked: whoever creates a view must pass a CCreateContext here, or null. With
    // null or no current document, the view is created without one.
    auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr)
    {
        pContext->m_pCurrentDoc->AddView(this);
        m_pDocument = pContext->m_pCurrentDoc;
    }
    return 0;
}

void CView::OnDestroy()
{
    // Done while the window still has its parent, so that the frame keeps no pointer to a view
    // about to be deleted.
    if (CFrameWnd* pFrame = GetParentFrame(); pFrame != nullptr && pFrame->GetActiveView() == this)
        pFrame->SetActiveView(nullptr, false);
    CWnd::OnDestroy();
}

void CView::PostNcDestroy()
{
    // The document may close itself when its last view goes.
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
    // The view must therefore be made with new, and nothing may touch it after this call.
    delete this;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // When the base class refuses activation, the frame's active view stays as it was.
    if (nResult == MA_NOACTIVATE || nResult == 4 /* no activation, eaten */)
        return nResult;
    if (CFrameWnd* pFrame = GetParentFrame())
    {
        if (pFrame->GetActiveView() != this)
            pFrame->SetActiveView(this);
    }
    return nResult;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

bool CView::OnSplitCmd(UINT)
{
    // False reports the command as not handled, so routing goes on to the document.
    return false;
}

void CView::OnUpdateSplitCmd(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(false);
}

bool CView::OnNextPaneCmd(UINT)
{
    // Serves both the next and the previous pane command, and leaves both to other handlers.
    return false;
}

void CView::OnUpdateNextPaneMenu(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(false);
}
