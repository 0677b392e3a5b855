#pragma once

#include "framework/core/CUserInterface.h"

#include <QFileDialog>

// The file dialog of the document commands: Qt's own widget dialog (never the
// desktop's native one, so it behaves alike everywhere and tests can drive
// it), titled from the request, with the one filter of the request (its text
// as given, listing every file), no default suffix.
//
// Open accepts only an existing file. Save As accepts a name in an existing
// folder and asks before replacing a file. After a choice the process's
// current folder becomes the chosen file's, as the platform's dialogs do.
// Nothing of the dialog is stored: Prompt first points Qt's own per-user
// settings (QtProject.conf, the history and last folder of Qt's dialogs)
// where no file can be, for the rest of the process.
class CQtFileDialog : public QFileDialog
{
public:
    CQtFileDialog(const CFileDialogRequest& request, QWidget* pParent);

    // Shows the dialog modal to pParent (null: to the application's main
    // window, if any); true when a file was chosen, request.strFileName then
    // holds its path.
    static bool Prompt(CFileDialogRequest& request, QWidget* pParent = nullptr);

    void accept() override;

private:
    CFileDialogRequest::Kind m_eKind;
};
