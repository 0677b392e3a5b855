#include "framework/ui/dialog/CQtFileDialog.h"

#include "framework/file/AfxPath.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/window/CWnd.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include <climits>
#include <dirent.h>
#include <unistd.h>

namespace
{
// Qt's widget dialogs keep their state (the file dialog's history, last
// folder, side bar and view) in a settings file that every Qt program of the
// user shares, QtProject.conf in the configuration folder, written when a
// dialog goes. This program stores nothing but its own settings: Qt's
// per-user settings folder is put under /dev/null, where no file can ever be,
// so that those stores read nothing and write nothing, and a dialog's state
// lasts as long as the dialog.
// Qt's dialog reads that store as it is made, so this runs before the base
// class; it hands the parent through for that.
QWidget* KeepToolkitSettingsUnstored(QWidget* pParent)
{
    static const bool bDone = []
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("/dev/null"));
        return true;
    }();
    (void)bDone;
    return pParent;
}

// The filter text as shown, then the pattern Qt uses: every file. The shown
// text may name a pattern of its own ("All Files (*.*)"); Qt reads only the
// last parenthesised part.
QString FilterWithEveryFile(const std::string& strFilterName)
{
    return AfxToQString(strFilterName) + QStringLiteral(" (*)");
}
// The folder the dialog starts in: the current one, or the user's home
// folder when there is none (it was removed while the program ran).
std::string StartFolder()
{
    char szCurDir[PATH_MAX];
    if (::getcwd(szCurDir, sizeof szCurDir) != nullptr)
        return szCurDir;
    return AfxFromQString(QDir::homePath());
}

// The bytes of a path that the dialog hands back. Qt shows a name that is
// not UTF-8 with replacement characters and returns it so; each such
// component is looked up among the names of its folder, whose own bytes are
// then used, so that the file chosen is the file that exists.
std::string PathBytes(const QString& strPath)
{
    if (!strPath.contains(QChar::ReplacementCharacter))
        return AfxFromQString(strPath);
    std::string strBytes;
    const QStringList components = strPath.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < components.size(); ++i)
    {
        if (i > 0)
            strBytes += '/';
        const QString& strComponent = components[i];
        std::string strName = AfxFromQString(strComponent);
        if (strComponent.contains(QChar::ReplacementCharacter))
        {
            const std::string strFolder = strBytes.empty() ? std::string(".") : strBytes;
            if (DIR* pDir = ::opendir(strFolder.c_str()))
            {
                while (const dirent* pEntry = ::readdir(pDir))
                {
                    if (QString::fromUtf8(pEntry->d_name) == strComponent)
                    {
                        strName = pEntry->d_name;
                        break;
                    }
                }
                ::closedir(pDir);
            }
        }
        strBytes += strName;
    }
    return strBytes;
}
} // namespace

CQtFileDialog::CQtFileDialog(const CFileDialogRequest& request, QWidget* pParent)
    : QFileDialog(KeepToolkitSettingsUnstored(pParent), AfxToQString(request.strTitle)),
      m_eKind(request.eKind)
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
    // A relative initial name lies in the start folder; given whole, the
    // dialog opens that folder with nothing in it selected.
    const QDir folder(AfxToQString(StartFolder()));
    setDirectory(folder);
    if (!request.strFileName.empty())
        selectFile(folder.absoluteFilePath(AfxToQString(request.strFileName)));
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
    // The name proposed, as the dialog will hand it back when the user
    // keeps it.
    std::string strProposed;
    if (!request.strFileName.empty())
    {
        strProposed = request.strFileName;
        if (!strProposed.starts_with('/'))
            strProposed = StartFolder() + '/' + strProposed;
    }
    CQtFileDialog dialog(request, pParent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return false;
    const QString strPath = files.first();
    if (!strProposed.empty() && strPath == QDir::cleanPath(AfxToQString(strProposed)))
        request.strFileName = strProposed;
    else
        request.strFileName = PathBytes(strPath);
    // The folder of the chosen file becomes the current one.
    if (::chdir(AfxGetFolder(request.strFileName).c_str()) != 0)
    {
        // The folder may have gone meanwhile; the current folder stays.
    }
    return true;
}
