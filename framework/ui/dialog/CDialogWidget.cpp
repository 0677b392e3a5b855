#include "framework/ui/dialog/CDialogWidget.h"

#include "framework/ui/dialog/CDialog.h"

#include <QKeyEvent>
#include <QTimer>

#include <utility>

CDialogWidget::CDialogWidget(CDialog& dlg, QWidget* pOwner)
    : QDialog(pOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_pDlg(&dlg)
{
    setWindowModality(Qt::WindowModal);
}

void CDialogWidget::SendCommand(UINT nID)
{
    if (m_pDlg != nullptr)
        m_pDlg->OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
}

void CDialogWidget::changeEvent(QEvent* pEvent)
{
    // A window manager may offer to minimise the box all the same, and
    // minimise its owner with it; neither stays hidden while the box runs.
    if (pEvent->type() == QEvent::WindowStateChange && isMinimized())
    {
        QTimer::singleShot(0, this,
                           [this]
                           {
                               if (QWidget* pOwner = parentWidget())
                                   if (pOwner->isMinimized())
                                       pOwner->showNormal();
                               showNormal();
                               raise();
                               activateWindow();
                           });
    }
    QDialog::changeEvent(pEvent);
}

void CDialogWidget::moveEvent(QMoveEvent* pEvent)
{
    QDialog::moveEvent(pEvent);
    NoteFrame();
}

void CDialogWidget::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    NoteFrame();
}

void CDialogWidget::keyPressEvent(QKeyEvent* pEvent)
{
    // Alt+F4 closes the box like its close box. A window manager that
    // takes the key itself sends the close request instead.
    if (pEvent->key() == Qt::Key_F4 && pEvent->modifiers() == Qt::AltModifier)
    {
        SendCommand(IDCANCEL);
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

void CDialogWidget::NoteFrame()
{
    if (m_fnFrameKnown && isVisible() && frameGeometry().size() != size())
        std::exchange(m_fnFrameKnown, nullptr)();
}
