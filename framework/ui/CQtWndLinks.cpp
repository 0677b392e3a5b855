/*
 * Gives callers that hold only pointers to views, frames and windows one shared object through
 * which to act on them. Most methods forward straight to the window class; loading a frame also
 * moves ownership, and updating a title first stores the window number.
 */
#include "framework/ui/CQtWndLinks.h"

#include "framework/core/AfxVerify.h"
#include "framework/ui/AfxWin.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CView.h"

CQtWndLinks& CQtWndLinks::Instance()
{
    // Built on the first call and shared by every later one.
    static CQtWndLinks links;
    return links;
}

void CQtWndLinks::SetDocument(CView* pView, CDocument* pDocument)
{
    // Sets only the view's side of the link; nothing is registered with the document here.
    pView->m_pDocument = pDocument;
}

bool CQtWndLinks::IsWindowVisible(const CView* pView) const
{
    return pView->IsWindowVisible();
}

CFrameWnd* CQtWndLinks::GetParentFrame(const CView* pView) const
{
    return pView->GetParentFrame();
}

bool CQtWndLinks::DestroyWindow(CView* pView)
{
    return pView->DestroyWindow();
}

CWnd* CQtWndLinks::GetWnd(CFrameWnd* pFrame) const
{
    return pFrame;
}

CFrameWnd* CQtWndLinks::GetFrame(CWnd* pWnd) const
{
    return AfxDynamicDowncast<CFrameWnd>(pWnd);
}

CFrameWnd* CQtWndLinks::LoadFrame(std::unique_ptr<CObject> pObject, UINT nIDResource,
                                  CCreateContext& context)
{
    // A frame class that makes no frame is a fault of the program.
    CFrameWnd* pFrame = AfxDynamicDowncast<CFrameWnd>(pObject.get());
    // Checked while pObject still owns the object.
    VERIFY(pFrame != nullptr);
    // The frame deletes itself from here on, also when loading fails.
    pObject.release();
    // After a failure the frame may already be gone, so pFrame is not touched again and the caller
    // gets null.
    if (!pFrame->LoadFrame(nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return pFrame;
}

void CQtWndLinks::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDocument, bool bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDocument, bMakeVisible);
}

void CQtWndLinks::ActivateFrame(CFrameWnd* pFrame)
{
    pFrame->ActivateFrame();
}

void CQtWndLinks::UpdateFrameTitle(CFrameWnd* pFrame, int nWindow)
{
    // Stored before the update, so that the title code finds the new number.
    pFrame->m_nWindow = nWindow;
    pFrame->OnUpdateFrameTitle(true);
}

bool CQtWndLinks::DestroyWindow(CFrameWnd* pFrame)
{
    return pFrame->DestroyWindow();
}

LRESULT CQtWndLinks::SendMessage(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return pWnd->SendMessage(message, wParam, lParam);
}
