/*
 * Changes two things in the base style: a disabled menu item may become the active one, and while
 * selected it gets an outline in the highlight colour, drawn last so that the base drawing can't
 * cover it.
 */
#include "framework/ui/frame/CMenuStyle.h"

#include <QPainter>
#include <QStyleOption>

int CMenuStyle::styleHint(StyleHint hint, const QStyleOption* pOption, const QWidget* pWidget,
                          QStyleHintReturn* pReturnData) const
{
    if (hint == SH_Menu_AllowActiveAndDisabled)
        return 1;
    return QProxyStyle::styleHint(hint, pOption, pWidget, pReturnData);
}

void CMenuStyle::drawControl(ControlElement element, const QStyleOption* pOption,
                             QPainter* pPainter, const QWidget* pWidget) const
{
    QProxyStyle::drawControl(element, pOption, pPainter, pWidget);
    if (element != CE_MenuItem || (pOption->state & State_Selected) == 0 ||
        (pOption->state & State_Enabled) != 0)
        return;
    pPainter->save();
    pPainter->setPen(pOption->palette.color(QPalette::Active, QPalette::Highlight));
    pPainter->setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel beyond the given size, so an item of 100 by 20 passes 99 by
    // 19.
    pPainter->drawRect(pOption->rect.adjusted(0, 0, -1, -1));
    pPainter->restore();
}
