/*
 * Presents a tool bar strip as a group whose children are its items. A child is created and
 * registered with Qt on first request, and its id is kept by item index, so later requests return
 * the same interface. The count is read from the strip each time, while the id list only grows.
 */
#include "framework/ui/access/CAccessibleToolBar.h"

#include "framework/ui/access/CAccessibleToolBarButton.h"
#include "framework/ui/bars/CToolBarStrip.h"

CAccessibleToolBar::CAccessibleToolBar(CToolBarStrip* pStrip)
    : QAccessibleWidget(pStrip, QAccessible::Grouping)
{
}

CAccessibleToolBar::~CAccessibleToolBar()
{
    // The children report no QObject whose end would make Qt drop them, so they are deleted here
    // by id.
    for (QAccessible::Id id : m_children)
    {
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    }
}

CToolBarStrip* CAccessibleToolBar::Strip() const
{
    return static_cast<CToolBarStrip*>(widget());
}

int CAccessibleToolBar::childCount() const
{
    return static_cast<int>(Strip()->GetButtons().size());
}

QAccessibleInterface* CAccessibleToolBar::child(int nIndex) const
{
    if (nIndex < 0 || nIndex >= childCount())
        return nullptr;
    // Asking for item 3 first makes four slots, three of them still 0.
    if (m_children.size() <= static_cast<std::size_t>(nIndex))
        m_children.resize(static_cast<std::size_t>(nIndex) + 1, 0);
    QAccessible::Id& id = m_children[static_cast<std::size_t>(nIndex)];
    if (id == 0)
        id =
            QAccessible::registerAccessibleInterface(new CAccessibleToolBarButton(Strip(), nIndex));
    return QAccessible::accessibleInterface(id);
}

int CAccessibleToolBar::indexOfChild(const QAccessibleInterface* pChild) const
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
    {
        if (m_children[i] != 0 && QAccessible::accessibleInterface(m_children[i]) == pChild)
            return static_cast<int>(i);
    }
    return -1;
}

QAccessibleInterface* CAccessibleToolBar::childAt(int x, int y) const
{
    const int nHit = Strip()->HitTest(Strip()->mapFromGlobal(QPoint(x, y)));
    return nHit >= 0 ? child(nHit) : nullptr;
}
