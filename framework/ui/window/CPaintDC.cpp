/*
 * Ties a device context to one run of a window's paint handler: a recording run gets the record
 * but no painter, a painting run gets both, clipped to the area to paint.
 */
#include "framework/ui/window/CPaintDC.h"

#include "framework/ui/paint/CDCImpl.h"
#include "framework/ui/window/CWnd.h"
#include "framework/ui/window/CWndImpl.h"

#include <QPainter>

CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd)
{
    CDC::Impl& impl = GetImpl();
    impl.m_rgnPaint = AfxWndBridge::BeginPaint(*pWnd);
    CWnd::Impl& wndImpl = pWnd->GetImpl();
    if (wndImpl.m_bRecording)
    {
        impl.m_pRecord = &wndImpl.m_record;
        return;
    }
    QPainter* pPainter = wndImpl.m_pPaintPainter;
    if (pPainter == nullptr)
        return;
    impl.m_pRecord = &wndImpl.m_record;
    impl.m_rcClip = impl.m_rgnPaint.boundingRect();
    // The paint event's painter, lent for the handler and given back as it
    // was lent.
    pPainter->save();
    pPainter->setClipRegion(impl.m_rgnPaint);
    impl.Attach(pPainter);
}

CPaintDC::~CPaintDC()
{
    CDC::Impl& impl = GetImpl();
    // Pairs with the save in the constructor; after a recording run there is no painter to
    // restore.
    if (impl.m_pPainter != nullptr)
        impl.m_pPainter->restore();
    impl.Attach(nullptr);
    impl.m_pRecord = nullptr;
}
