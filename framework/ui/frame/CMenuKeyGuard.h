#pragma once

// Qt side: keeps the shortcuts of a menu bar's items for reading only. The
// items carry their keys as shortcuts, so that the menus draw them and
// assistive technologies read them as key bindings, but the frame's
// accelerator table alone turns keys into commands. Installed as an event
// filter on the main window and on every pop-up: where an item's shortcut
// could fire (the menu bar or a pop-up has the keyboard), the guard claims
// the key before Qt looks for shortcuts, and the key goes on as a key press,
// the way it went without them.

#include <QObject>

class QKeyEvent;
class QKeySequence;
class QMenu;
class QMenuBar;

class CMenuKeyGuard : public QObject
{
public:
    // The menu bar's guard, made with the first call; it dies with the bar.
    static CMenuKeyGuard* Of(QMenuBar& bar);

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    explicit CMenuKeyGuard(QMenuBar& bar);

    bool IsItemKey(const QKeyEvent& key) const;
    static bool HasItemKey(const QMenu& menu, const QKeySequence& pressed);

    QMenuBar* m_pBar;
};
