/*
 * Builds the frameless tool window around a floating bar and handles the mouse on its border. A
 * left press on an edge stores the starting geometry, and each move turns the distance from there
 * into a width or height for the bar's CalcDynamicLayout. The frame then refits itself to the
 * result and is moved so that the opposite edge stays put. A left press away from the edges starts
 * a drag through m_drag instead.
 */
#include "framework/ui/frame/CMiniDockWidget.h"

#include "framework/ui/frame/CControlBar.h"
#include "framework/ui/frame/CMiniDockCaption.h"
#include "framework/ui/frame/CMiniDockFrameWnd.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// The resizing border around the frame.
constexpr int cxBorder = 3;
} // namespace

CMiniDockWidget::CMiniDockWidget(CMiniDockFrameWnd& wnd, QWidget* pOwner)
    : QWidget(pOwner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_wnd(wnd), m_drag(wnd)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt reports moves only while a button is down, and the resize cursors would
    // not show on hovering.
    setMouseTracking(true);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(cxBorder, cxBorder, cxBorder, cxBorder);
    pLayout->setSpacing(0);
    // The frame's size follows the bar's layout; the border drags change
    // that layout.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pCaption = new CMiniDockCaption(wnd, this);
    pLayout->addWidget(m_pCaption);
    m_pClient = new QWidget(this);
    m_pClientLayout = new QVBoxLayout(m_pClient);
    m_pClientLayout->setContentsMargins(0, 0, 0, 0);
    m_pClientLayout->setSpacing(0);
    pLayout->addWidget(m_pClient);
}

void CMiniDockWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionFrame opt;
    opt.initFrom(this);
    opt.lineWidth = 1;
    opt.state |= QStyle::State_Raised;
    painter.fillRect(rect(), palette().color(QPalette::Button));
    style()->drawPrimitive(QStyle::PE_Frame, &opt, &painter, this);
}

void CMiniDockWidget::closeEvent(QCloseEvent* pEvent)
{
    // The window manager's close hides the bar; the frame stays for later.
    pEvent->ignore();
    m_wnd.OnHideBar();
}

void CMiniDockWidget::changeEvent(QEvent* pEvent)
{
    // The caption's colours depend on which window is active, so it is redrawn here.
    if (pEvent->type() == QEvent::ActivationChange)
        m_pCaption->update();
    QWidget::changeEvent(pEvent);
}

void CMiniDockWidget::keyPressEvent(QKeyEvent* pEvent)
{
    // Should a window manager focus the small frame all the same, its
    // keys go to the main frame.
    if (QWidget* pOwner = parentWidget())
        QCoreApplication::sendEvent(pOwner, pEvent);
}

void CMiniDockWidget::mousePressEvent(QMouseEvent* pEvent)
{
    m_nEdges = EdgesAt(pEvent->position().toPoint());
    if (pEvent->button() != Qt::LeftButton)
        return;
    if (m_nEdges == 0)
    {
        m_drag.Press(*this, pEvent->globalPosition().toPoint());
        return;
    }
    m_rcStart = geometry();
    m_ptStart = pEvent->globalPosition().toPoint();
    // What surrounds the bar: a frame of 206 by 125 with a client area of 200 by 100 gives 6 by
    // 25.
    m_sizeExtra = m_rcStart.size() - m_pClient->size();
}

void CMiniDockWidget::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (m_drag.IsDragging())
    {
        m_drag.Move(*this, pEvent->globalPosition().toPoint());
        return;
    }
    // With no resize under way, a move only picks the cursor for the edge under the pointer.
    if ((pEvent->buttons() & Qt::LeftButton) == 0 || m_nEdges == 0)
    {
        int nEdges = EdgesAt(pEvent->position().toPoint());
        if ((nEdges & (Left | Right)) != 0)
            setCursor(Qt::SizeHorCursor);
        else if ((nEdges & (Top | Bottom)) != 0)
            setCursor(Qt::SizeVerCursor);
        else
            unsetCursor();
        return;
    }
    QPoint delta = pEvent->globalPosition().toPoint() - m_ptStart;
    CControlBar* pBar = m_wnd.GetBar();
    const int cxExtra = m_sizeExtra.width();
    const int cyExtra = m_sizeExtra.height();
    // At a corner the side edge wins, so one drag drives the width or the height but not both.
    if ((m_nEdges & (Left | Right)) != 0)
    {
        // Pulling the left edge outward gives a negative distance, hence the changed sign. From a
        // width of 206 with 6 extra, 20 pixels to the left make cx 226 and ask the bar for 220.
        // The floor of 1 keeps the request positive when the pointer crosses the opposite edge.
        int cx = m_rcStart.width() + ((m_nEdges & Left) != 0 ? -delta.x() : delta.x());
        pBar->CalcDynamicLayout(std::max(cx - cxExtra, 1), false);
    }
    else
    {
        int cy = m_rcStart.height() + ((m_nEdges & Top) != 0 ? -delta.y() : delta.y());
        pBar->CalcDynamicLayout(std::max(cy - cyExtra, 1), true);
    }
    // Has to run before the position is worked out, since width() and height() below must be the
    // new ones.
    m_wnd.RecalcLayout();
    // The edge opposite to the dragged one stays where it was.
    QPoint pos = m_rcStart.topLeft();
    // QRect::right() is the last column inside, hence the 1. A frame at x 100 with width 206 ends
    // at 306; if the bar settles for a frame of 180, its left goes to 126.
    if ((m_nEdges & Left) != 0)
        pos.setX(m_rcStart.right() + 1 - width());
    if ((m_nEdges & Top) != 0)
        pos.setY(m_rcStart.bottom() + 1 - height());
    move(pos);
}

void CMiniDockWidget::mouseReleaseEvent(QMouseEvent* pEvent)
{
    m_nEdges = 0;
    if (pEvent->button() == Qt::LeftButton)
        m_drag.Release(pEvent->globalPosition().toPoint());
}

// Each strip is cxBorder deep: at width 206 the right one covers x 203 to 205. Corners combine two
// bits, so (1, 1) gives Left and Top, 3; the inside gives 0.
int CMiniDockWidget::EdgesAt(QPoint pt) const
{
    int nEdges = 0;
    if (pt.x() < cxBorder)
        nEdges |= Left;
    else if (pt.x() >= width() - cxBorder)
        nEdges |= Right;
    if (pt.y() < cxBorder)
        nEdges |= Top;
    else if (pt.y() >= height() - cxBorder)
        nEdges |= Bottom;
    return nEdges;
}
