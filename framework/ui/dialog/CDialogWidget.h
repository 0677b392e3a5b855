#pragma once

// The widget of a dialog box: it turns the keys and the close request into
// the commands that the dialog's message map handles.

#include "framework/core/AfxRes.h"
#include "framework/core/AfxTypes.h"

#include <QDialog>

#include <functional>

class CDialog;

class CDialogWidget : public QDialog
{
public:
    // A fixed dialog: the dialog window type, transient for its owner, a
    // title with a close box only, and the same minimum and maximum size.
    CDialogWidget(CDialog& dlg, QWidget* pOwner);

    // Called when the window manager's frame around the box becomes known
    // (its size was only estimated before), once.
    std::function<void()> m_fnFrameKnown;

    // The box has ended; the widget may outlive the dialog object until its
    // deferred deletion, and takes no more commands.
    void Detach() { m_pDlg = nullptr; }

    // Makes the box's native window, and no other: asking for its id would
    // make every child of its owner native too (the owner's view among them,
    // which the window system would then expose whole).
    void CreateNativeWindow() { create(); }

    void SendCommand(UINT nID);

    // Enter with no push button to press, and Esc and the close box (through
    // closeEvent), come here.
    void accept() override { SendCommand(IDOK); }
    void reject() override { SendCommand(IDCANCEL); }

protected:
    void changeEvent(QEvent* pEvent) override;
    void moveEvent(QMoveEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void NoteFrame();

    CDialog* m_pDlg;
};
