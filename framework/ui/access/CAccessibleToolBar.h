#pragma once

// Qt side: what an assistive technology sees of the buttons of a tool bar:
// one child per item, buttons and separators in the bar's order. The
// children's interfaces are made when first asked for and live as long as
// this one.

#include <QAccessibleWidget>

#include <vector>

class CToolBarStrip;

class CAccessibleToolBar : public QAccessibleWidget
{
public:
    explicit CAccessibleToolBar(CToolBarStrip* pStrip);
    ~CAccessibleToolBar() override;

    int childCount() const override;
    QAccessibleInterface* child(int nIndex) const override;
    int indexOfChild(const QAccessibleInterface* pChild) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    CToolBarStrip* Strip() const;

    mutable std::vector<QAccessible::Id> m_children; // by item; 0 until made
};
