/*
 * Ties a painter on the window's picture to this object's lifetime, between beginning and ending
 * the paint.
 */
#include "framework/ui/CPaintDC.h"

#include "framework/ui/CDCImpl.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/CWndImpl.h"

#include <QPainter>

CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd)
{
    CDC::Impl& impl = GetImpl();
    impl.m_rgnPaint = AfxWndBridge::BeginPaint(*pWnd);
    QImage& image = pWnd->GetImpl().m_image;
    // Without a picture no painter is made, but the destructor still ends the paint.
    if (image.isNull())
        return;
    impl.m_pOwnPainter = std::make_unique<QPainter>(&image);
    impl.m_pOwnPainter->setClipRegion(impl.m_rgnPaint);
    impl.Attach(impl.m_pOwnPainter.get());
}

CPaintDC::~CPaintDC()
{
    CDC::Impl& impl = GetImpl();
    if (impl.m_pOwnPainter != nullptr)
        impl.m_pOwnPainter->end();
    // Detached first, so the context never refers to a destroyed painter.
    impl.Attach(nullptr);
    impl.m_pOwnPainter.reset();
    AfxWndBridge::EndPaint(*m_pWnd, impl.m_rgnPaint);
}
