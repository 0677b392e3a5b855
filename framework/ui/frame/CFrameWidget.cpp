#include "framework/ui/frame/CFrameWidget.h"

#include "framework/resource/AfxResource.h"
#include "framework/ui/base/AfxVirtualKeys.h"
#include "framework/ui/frame/CFrameWnd.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>

CFrameWidget::CFrameWidget(CFrameWnd* pFrame) : m_pFrame(pFrame)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    // A bar dropped on a docking area docks at once, not after sliding into
    // place: until it has docked it is a window of its own, which the tool
    // bar would take for a bar dropped outside every area and float.
    setAnimated(false);
}

void CFrameWidget::closeEvent(QCloseEvent* pEvent)
{
    // The frame decides, and destroys the window itself when it closes.
    pEvent->ignore();
    if (m_pFrame != nullptr)
        m_pFrame->SendMessage(WM_CLOSE);
}

void CFrameWidget::keyPressEvent(QKeyEvent* pEvent)
{
    if (m_pFrame == nullptr)
    {
        QMainWindow::keyPressEvent(pEvent);
        return;
    }
    UINT nVirtKey = AfxVirtualKeyFromQt(pEvent->key());
    UINT nModifiers = AfxModifierFlagsFromQt(pEvent->modifiers());
    if (nVirtKey != 0 && m_pFrame->TranslateAccelerator(nVirtKey, nModifiers))
    {
        pEvent->accept();
        return;
    }
    if (nVirtKey == 0x70 /* F1 */ && nModifiers == 0)
    {
        m_pFrame->SendMessage(WM_COMMAND, ID_HELP);
        pEvent->accept();
        return;
    }
    if (nVirtKey == 0x79 /* F10 */ && nModifiers == 0 && SelectMenuBar())
    {
        pEvent->accept();
        return;
    }
    QMainWindow::keyPressEvent(pEvent);
}

bool CFrameWidget::SelectMenuBar()
{
    QMenuBar* pBar = qobject_cast<QMenuBar*>(menuWidget());
    if (pBar == nullptr || !pBar->isVisible() || pBar->actions().isEmpty())
        return false;
    // F10 does what Alt pressed and released alone does: the menu bar takes
    // the keyboard with its first title highlighted, and Down or an access
    // letter opens a menu. The menu bar watches the window for that key.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
    QCoreApplication::sendEvent(this, &release);
    return true;
}

void CFrameWidget::resizeEvent(QResizeEvent* pEvent)
{
    QMainWindow::resizeEvent(pEvent);
    if (m_pFrame != nullptr)
    {
        UINT nType = isMinimized() ? 1u : isMaximized() ? 2u : 0u;
        m_pFrame->SendMessage(
            WM_SIZE, nType, static_cast<LPARAM>(((height() & 0xFFFF) << 16) | (width() & 0xFFFF)));
    }
}
