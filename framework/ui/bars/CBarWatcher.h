#pragma once

// Watches a tool bar's widget: a press starts a drag (the bar is still docked
// where the user found it), a release ends one; and a pointer over a part of
// the bar that holds no button ends a fly-by prompt at once.

#include <QObject>
#include <QPointer>

#include <functional>

class CToolBarStrip;
class QToolBar;

class CBarWatcher : public QObject
{
public:
    // pReceiver: the bar's connection context; what the watcher reports
    // reaches the bar only while it lives.
    CBarWatcher(QToolBar* pToolBar, CToolBarStrip* pStrip, QObject* pReceiver,
                std::function<void()> fnDragStarts, std::function<void()> fnDragEnded);

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    // Moves that the strip passes on to the bar come from over the strip.
    bool OverStrip(QEvent* pEvent) const;

    QToolBar* m_pToolBar;
    QPointer<CToolBarStrip> m_pStrip;
    QPointer<QObject> m_pReceiver;
    std::function<void()> m_fnDragStarts;
    std::function<void()> m_fnDragEnded;
};
