#include "framework/ui/dialog/CModalFocusKeeper.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

CModalFocusKeeper::CModalFocusKeeper()
{
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this,
                     [this](QWindow* pWindow) { OnFocusWindowChanged(pWindow); });
}

QWidget* CModalFocusKeeper::BlockingModal(QWindow* pWindow)
{
    QWidget* pModal = QApplication::activeModalWidget();
    if (pWindow == nullptr || pModal == nullptr || !pModal->isVisible())
        return nullptr;
    // The box's own windows (its pop-ups, a box it runs in turn) take input.
    for (QWindow* p = pWindow; p != nullptr; p = p->transientParent())
        if (p == pModal->windowHandle())
            return nullptr;
    for (QWidget* pWidget : QApplication::topLevelWidgets())
    {
        if (pWidget->windowHandle() != pWindow)
            continue;
        if (pWidget == pModal || pModal->isAncestorOf(pWidget))
            return nullptr;
        // Every other window of the program belongs to the main window's
        // hierarchy, which an application-modal or a window-modal box over
        // the main window blocks alike.
        return pModal;
    }
    return nullptr;
}

void CModalFocusKeeper::OnFocusWindowChanged(QWindow* pWindow)
{
    QPointer<QWidget> pModal = BlockingModal(pWindow);
    if (pModal == nullptr)
        return;
    // Once the window manager has finished the activation it started.
    QTimer::singleShot(0, pModal,
                       [pModal]
                       {
                           if (pModal == nullptr || !pModal->isVisible())
                               return;
                           pModal->raise();
                           pModal->activateWindow();
                       });
}
