/*
 * Gives a widget a role and a name worked out by a callback at each request; an accessible name
 * set on the widget itself wins.
 */
#include "framework/ui/access/CAccessibleWindow.h"

#include <QWidget>

CAccessibleWindow::CAccessibleWindow(QWidget* pWidget, QAccessible::Role eRole,
                                     std::function<QString()> fnName)
    : QAccessibleWidget(pWidget, eRole), m_fnName(std::move(fnName))
{
}

QString CAccessibleWindow::text(QAccessible::Text eText) const
{
    if (eText == QAccessible::Name && widget()->accessibleName().isEmpty())
        return m_fnName();
    return QAccessibleWidget::text(eText);
}
