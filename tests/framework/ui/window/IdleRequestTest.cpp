// Which events leave the loop owing an idle pass: every event that can change
// what an update handler finds, but no paint, no pointer move that no window
// handles, and no crossing of a window's edge by the pointer.
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/base/CIdleRequest.h"
#include "framework/ui/window/CWnd.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace
{

class CMoveWnd : public CWnd
{
public:
    void OnMouseMove(UINT, CPoint) { ++m_nMoves; }

    int m_nMoves = 0;

    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMoveWnd, CWnd)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void Move(QWidget* pWidget)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), pWidget->mapToGlobal(QPointF(20, 20)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pWidget, &move);
}

// What Qt sends where the pointer comes into a widget (or a window that
// covered it goes away under a still pointer), and where it leaves.
void Cross(QWidget* pWidget, bool bEnter)
{
    const QPointF pt(20, 20), ptGlobal = pWidget->mapToGlobal(pt);
    if (bEnter)
    {
        QEnterEvent enter(pt, pt, ptGlobal);
        QCoreApplication::sendEvent(pWidget, &enter);
    }
    else
    {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(pWidget, &leave);
    }
    QHoverEvent hover(bEnter ? QEvent::HoverEnter : QEvent::HoverLeave, pt, ptGlobal,
                      bEnter ? QPointF(-1, -1) : pt);
    QCoreApplication::sendEvent(pWidget, &hover);
}

class IdleRequest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (CWnd* pWnd : {static_cast<CWnd*>(&m_wndMove), &m_wndPlain})
            ASSERT_TRUE(pWnd->CreateEx(0, nullptr, "test", WS_POPUP | WS_VISIBLE,
                                       CRect(0, 0, 120, 80), nullptr, 0));
        QCoreApplication::processEvents();
        m_pWatch = std::make_unique<CIdleRequest>();
        CIdleRequest::Take();
    }
    void TearDown() override
    {
        m_pWatch.reset();
        m_wndMove.DestroyWindow();
        m_wndPlain.DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<CIdleRequest> m_pWatch;
    CMoveWnd m_wndMove;
    CWnd m_wndPlain;
};

TEST_F(IdleRequest, OwedAfterEventsThatCanChangeStateOnly)
{
    struct Case
    {
        const char* pszWhat;
        std::function<void()> fnEvent;
        bool bOwed;
    };
    QWidget* pMove = AfxGetWidget(m_wndMove);
    QWidget* pPlain = AfxGetWidget(m_wndPlain);
    const Case cases[] = {
        {"a pointer move no window handles", [&] { Move(pPlain); }, false},
        {"a pointer move a window handles", [&] { Move(pMove); }, true},
        {"a paint", [&] { pPlain->repaint(); }, false},
        {"the pointer coming into a window", [&] { Cross(pMove, true); }, false},
        {"the pointer leaving a window", [&] { Cross(pMove, false); }, false},
        {"a key press", [&] { QTest::keyClick(pPlain, Qt::Key_A); }, true},
        {"a click", [&] { QTest::mouseClick(pPlain, Qt::LeftButton, {}, QPoint(5, 5)); }, true},
        {"a posted message",
         [&]
         {
             m_wndPlain.PostMessage(WM_NULL);
             QCoreApplication::sendPostedEvents();
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        CIdleRequest::Take();
        c.fnEvent();
        EXPECT_EQ(CIdleRequest::Take(), c.bOwed);
    }
    EXPECT_EQ(m_wndMove.m_nMoves, 1); // the handled move did reach its handler
}

} // namespace
