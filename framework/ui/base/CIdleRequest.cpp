#include "framework/ui/base/CIdleRequest.h"

#include <QCoreApplication>
#include <QEvent>

CIdleRequest::CIdleRequest()
{
    QCoreApplication::instance()->installEventFilter(this);
}

CIdleRequest::~CIdleRequest()
{
    if (QCoreApplication* pApp = QCoreApplication::instance())
        pApp->removeEventFilter(this);
}

bool CIdleRequest::Take()
{
    const bool bPending = s_bPending;
    s_bPending = false;
    return bPending;
}

bool CIdleRequest::eventFilter(QObject*, QEvent* pEvent)
{
    switch (pEvent->type())
    {
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    // The pointer crossing into or out of a widget, also where a window
    // that covered it comes or goes under a still pointer: no update
    // handler looks at where the pointer is.
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::Expose:
        break;
    default:
        Request();
        break;
    }
    return false;
}
