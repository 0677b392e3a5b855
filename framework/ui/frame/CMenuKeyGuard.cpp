/*
 * Answers a ShortcutOverride event itself when its key matches a shortcut anywhere in the menu
 * bar's tree of menus, which it searches afresh for each event, so later changes to the items
 * count at once.
 */
#include "framework/ui/frame/CMenuKeyGuard.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

CMenuKeyGuard::CMenuKeyGuard(QMenuBar& bar) : QObject(&bar), m_pBar(&bar) {}

CMenuKeyGuard* CMenuKeyGuard::Of(QMenuBar& bar)
{
    // The guard is a child of the bar, so the bar's child list serves as the registry: a second
    // call finds the first guard.
    for (QObject* pChild : bar.children())
    {
        if (auto* pGuard = dynamic_cast<CMenuKeyGuard*>(pChild))
            return pGuard;
    }
    return new CMenuKeyGuard(bar);
}

bool CMenuKeyGuard::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ShortcutOverride && IsItemKey(*static_cast<QKeyEvent*>(pEvent)))
    {
        // Qt delivers an accepted override as an ordinary key press instead of trying shortcuts.
        pEvent->accept();
        return true;
    }
    return QObject::eventFilter(pObject, pEvent);
}

bool CMenuKeyGuard::IsItemKey(const QKeyEvent& key) const
{
    const QKeySequence pressed(key.keyCombination());
    for (QAction* pTitle : m_pBar->actions())
    {
        if (pTitle->menu() != nullptr && HasItemKey(*pTitle->menu(), pressed))
            return true;
    }
    return false;
}

bool CMenuKeyGuard::HasItemKey(const QMenu& menu, const QKeySequence& pressed)
{
    for (QAction* pAction : menu.actions())
    {
        if (pAction->shortcut() == pressed ||
            (pAction->menu() != nullptr && HasItemKey(*pAction->menu(), pressed)))
            return true;
    }
    return false;
}
