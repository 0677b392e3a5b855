/*
 * Carries out CWindowService calls by handing them to the view, frame or window passed in. Apart
 * from the two conversions between CWnd and CFrameWnd, the simple forwards use their pointer
 * without a test, so callers must pass a live object. LoadFrame does more: it checks the class of
 * a newly made object and takes it out of the caller's ownership.
 */
#include "framework/ui/frame/CQtWindowService.h"

#include "framework/core/AfxVerify.h"
#include "framework/ui/frame/CFrameWnd.h"
#include "framework/ui/frame/CView.h"
#include "framework/ui/window/AfxWin.h"

CQtWindowService& CQtWindowService::Instance()
{
    static CQtWindowService links;
    return links;
}

void CQtWindowService::SetDocument(CView* pView, CDocument* pDocument)
{
    pView->m_pDocument = pDocument;
}

bool CQtWindowService::IsWindowVisible(const CView* pView) const
{
    return pView->IsWindowVisible();
}

CFrameWnd* CQtWindowService::GetParentFrame(const CView* pView) const
{
    return pView->GetParentFrame();
}

bool CQtWindowService::DestroyWindow(CView* pView)
{
    return pView->DestroyWindow();
}

CWnd* CQtWindowService::GetWnd(CFrameWnd* pFrame) const
{
    // The conversion to the base class needs the full definition of CFrameWnd, which is included
    // here.
    return pFrame;
}

CFrameWnd* CQtWindowService::GetFrame(CWnd* pWnd) const
{
    return AfxDynamicDowncast<CFrameWnd>(pWnd);
}

CFrameWnd* CQtWindowService::LoadFrame(std::unique_ptr<CObject> pObject, UINT nIDResource,
                                       CCreateContext& context)
{
    // A frame class that makes no frame is a fault of the program.
    CFrameWnd* pFrame = AfxDynamicDowncast<CFrameWnd>(pObject.get());
    // Checked while pObject still owns the object, before ownership is given up.
    VERIFY(pFrame != nullptr);
    // The frame deletes itself from here on, also when loading fails.
    pObject.release();
    // After a failure the pointer is not touched again, as the frame may already have deleted
    // itself.
    if (!pFrame->LoadFrame(nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return pFrame;
}

void CQtWindowService::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDocument,
                                          bool bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDocument, bMakeVisible);
}

void CQtWindowService::ActivateFrame(CFrameWnd* pFrame)
{
    pFrame->ActivateFrame();
}

void CQtWindowService::UpdateFrameTitle(CFrameWnd* pFrame, int nWindow)
{
    // Set first, so that the new number is in place when the title is rebuilt.
    pFrame->m_nWindow = nWindow;
    pFrame->OnUpdateFrameTitle(true);
}

bool CQtWindowService::DestroyWindow(CFrameWnd* pFrame)
{
    return pFrame->DestroyWindow();
}

LRESULT CQtWindowService::SendMessage(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return pWnd->SendMessage(message, wParam, lParam);
}
