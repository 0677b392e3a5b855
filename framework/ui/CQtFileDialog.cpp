#include "framework/ui/CQtFileDialog.h"

#include "framework/ui/AfxQt.h"
#include "framework/ui/CWnd.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <unistd.h>

namespace
{
// The filter text as shown, then the pattern Qt uses: every file. The shown
// text may name a pattern of its own ("All Files (*.*)"); Qt reads only the
// last parenthesised part.
QString FilterWithEveryFile(const std::string& strFilterName)
{
    return AfxToQString(strFilterName) + QStringLiteral(" (*)");
}
} // namespace

CQtFileDialog::CQtFileDialog(const CFileDialogRequest& request, QWidget* pParent)
    : QFileDialog(pParent, AfxToQString(request.strTitle)), m_eKind(request.eKind)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::HideNameFilterDetails);
    setNameFilter(FilterWithEveryFile(request.strFilterName));
    setDefaultSuffix(QString());
    if (m_eKind == CFileDialogRequest::Kind::Open)
    {
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::ExistingFile);
    }
    else
    {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
    }
    // A relative initial name lies in the current folder; given whole, the
    // dialog opens that folder with nothing in it selected.
    setDirectory(QDir::current());
    if (!request.strFileName.empty())
        selectFile(QDir::current().absoluteFilePath(AfxToQString(request.strFileName)));
    setWindowModality(Qt::ApplicationModal);
}

void CQtFileDialog::accept()
{
    if (m_eKind == CFileDialogRequest::Kind::SaveAs)
    {
        const QStringList files = selectedFiles();
        if (!files.isEmpty())
        {
            const QFileInfo info(files.first());
            if (!info.isDir() && !QFileInfo(info.absolutePath()).isDir())
            {
                QMessageBox::warning(this, windowTitle(),
                                     tr("%1\nPath does not exist.\nCheck the path and try again.")
                                         .arg(info.fileName()));
                return;
            }
        }
    }
    QFileDialog::accept();
}

bool CQtFileDialog::Prompt(CFileDialogRequest& request, QWidget* pParent)
{
    if (pParent == nullptr)
    {
        if (CWnd* pMainWnd = AfxGetMainWnd())
            pParent = AfxGetWidget(*pMainWnd);
    }
    CQtFileDialog dialog(request, pParent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return false;
    const QString strPath = files.first();
    request.strFileName = AfxFromQString(strPath);
    // The folder of the chosen file becomes the current one.
    const QString strFolder = QFileInfo(strPath).absolutePath();
    if (::chdir(QFile::encodeName(strFolder).constData()) != 0)
    {
        // The folder may have gone meanwhile; the current folder stays.
    }
    return true;
}
