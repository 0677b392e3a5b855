#pragma once

// Qt side: what an assistive technology sees of one item of a tool bar: a
// push button named by its tip text, with the prompt as its description, its
// enabled, checked and shown states, and a press action that runs its command
// as a click does; or a separator. The item is read live from the bar, by its
// place, so the interface follows the bar's updates.

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

#include "framework/core/AfxTypes.h"

class CToolBarStrip;

class CAccessibleToolBarButton : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    CAccessibleToolBarButton(CToolBarStrip* pStrip, int nIndex);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text eText) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType eType) override;

    QStringList actionNames() const override;
    void doAction(const QString& strAction) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool IsSeparator() const;
    UINT Command() const;

    QPointer<CToolBarStrip> m_pStrip;
    int m_nIndex;
};
