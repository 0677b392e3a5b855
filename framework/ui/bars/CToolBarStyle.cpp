#include "framework/ui/bars/CToolBarStyle.h"

#include <QPainter>
#include <QStyleOption>

#include <algorithm>

int CToolBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* pOption,
                               const QWidget* pWidget) const
{
    switch (metric)
    {
    case PM_ToolBarHandleExtent:
        return cxGripperArea;
    case PM_ToolBarItemSpacing:
    case PM_ToolBarItemMargin:
        return 0;
    case PM_ToolBarFrameWidth:
        return 2;
    case PM_ToolBarSeparatorExtent:
        return 6;
    default:
        return QProxyStyle::pixelMetric(metric, pOption, pWidget);
    }
}

QRect CToolBarStyle::subElementRect(SubElement element, const QStyleOption* pOption,
                                    const QWidget* pWidget) const
{
    QRect rc = QProxyStyle::subElementRect(element, pOption, pWidget);
    if (element != SE_ToolBarHandle || !rc.isValid() || pOption == nullptr)
        return rc;
    const QRect& rcBar = pOption->rect;
    if ((pOption->state & State_Horizontal) != 0)
        rc.setRight(std::max(rc.right(), rcBar.right()));
    else
        rc.setBottom(std::max(rc.bottom(), rcBar.bottom()));
    return rc;
}

void CToolBarStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* pOption,
                                  QPainter* pPainter, const QWidget* pWidget) const
{
    if (element != PE_IndicatorToolBarHandle)
    {
        QProxyStyle::drawPrimitive(element, pOption, pPainter, pWidget);
        return;
    }
    // A raised strip along the bar's leading edge: across a horizontal bar's
    // left end, along a vertical bar's top end.
    const QRect& rc = pOption->rect;
    QRect rcStrip;
    if ((pOption->state & State_Horizontal) != 0)
        rcStrip = QRect(rc.left() + (cxGripperArea - cxGripper) / 2, rc.top() + 2, cxGripper,
                        rc.height() - 4);
    else
        rcStrip = QRect(rc.left() + 2, rc.top() + (cxGripperArea - cxGripper) / 2, rc.width() - 4,
                        cxGripper);
    const QPalette& pal = pOption->palette;
    pPainter->save();
    pPainter->fillRect(rcStrip, pal.color(QPalette::Button));
    pPainter->setPen(pal.color(QPalette::Light));
    pPainter->drawLine(rcStrip.topLeft(), rcStrip.topRight());
    pPainter->drawLine(rcStrip.topLeft(), rcStrip.bottomLeft());
    pPainter->setPen(pal.color(QPalette::Dark));
    pPainter->drawLine(rcStrip.bottomLeft(), rcStrip.bottomRight());
    pPainter->drawLine(rcStrip.topRight(), rcStrip.bottomRight());
    pPainter->restore();
}
