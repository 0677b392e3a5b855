#pragma once

// Qt side: what an assistive technology sees of a framework window whose
// widget alone cannot say it: a role and a name that is worked out when
// asked for (a document's title, the name of a bar), over Qt's own reading
// of the widget.

#include <QAccessibleWidget>

#include <functional>

class CAccessibleWindow : public QAccessibleWidget
{
public:
    CAccessibleWindow(QWidget* pWidget, QAccessible::Role eRole, std::function<QString()> fnName);

    QString text(QAccessible::Text eText) const override;

private:
    std::function<QString()> m_fnName;
};
