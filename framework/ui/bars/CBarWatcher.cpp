/*
 * Filters the tool bar's events to report the start and end of a drag and to end a fly-by prompt.
 * It consumes nothing itself: events go on to the base filter, so the bar still sees them.
 */
#include "framework/ui/bars/CBarWatcher.h"

#include "framework/ui/bars/CToolBarStrip.h"

#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>

#include <optional>
#include <utility>

CBarWatcher::CBarWatcher(QToolBar* pToolBar, CToolBarStrip* pStrip, QObject* pReceiver,
                         std::function<void()> fnDragStarts, std::function<void()> fnDragEnded)
    : QObject(pToolBar), m_pToolBar(pToolBar), m_pStrip(pStrip), m_pReceiver(pReceiver),
      m_fnDragStarts(std::move(fnDragStarts)), m_fnDragEnded(std::move(fnDragEnded))
{
    pToolBar->setMouseTracking(true);
    pToolBar->installEventFilter(this);
}

bool CBarWatcher::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (m_pReceiver == nullptr)
        return QObject::eventFilter(pObject, pEvent);
    switch (pEvent->type())
    {
    case QEvent::MouseButtonPress:
        m_fnDragStarts();
        break;
    case QEvent::MouseButtonRelease:
        // The zero timer lets the bar finish handling the release first, and does not fire once
        // the receiver is gone.
        QTimer::singleShot(0, m_pReceiver, m_fnDragEnded);
        break;
    case QEvent::MouseMove:
        if (pObject == m_pToolBar && m_pStrip != nullptr && !OverStrip(pEvent))
            m_pStrip->GetFlyBy().OnMouseMove(std::nullopt);
        break;
    default:
        break;
    }
    return QObject::eventFilter(pObject, pEvent);
}

bool CBarWatcher::OverStrip(QEvent* pEvent) const
{
    // The cast holds only for mouse events, and the point must be in the bar's coordinates; the
    // caller checks both beforehand.
    QPoint pt = static_cast<QMouseEvent*>(pEvent)->position().toPoint();
    return m_pStrip->geometry().contains(pt);
}
