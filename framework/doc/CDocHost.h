#pragma once

#include "framework/core/AfxMsg.h"
#include "framework/core/AfxTypes.h"
#include "framework/core/CService.h"

#include <string>

class CDocManager;
class CDocument;
class CWnd;

// What documents and their templates ask of the application that holds them:
// its main window, its document manager, its recent-file list and its
// message boxes. CWinApp is one; the entry point installs the application
// as AfxGetDocHost() (CServiceInstall<CDocHost>).
class CDocHost
{
public:
    CDocHost(const CDocHost&) = delete;
    CDocHost& operator=(const CDocHost&) = delete;

    // Opens the named file as the application's Open command does; the
    // document, or null when nothing was opened.
    virtual CDocument* OpenDocumentFile(const std::string& strFileName) = 0;
    // Puts a full path first in the recent-file list, if there is a list.
    virtual void AddToRecentFileList(const std::string& strPathName) = 0;
    // Shows a message box for the application; the button chosen. nIDPrompt
    // is the prompt's string number, 0 for a text of no number.
    virtual int DoMessageBox(const std::string& strPrompt, UINT nType, UINT nIDPrompt) = 0;
    // The document manager; null until a template was added.
    virtual CDocManager* GetDocManager() = 0;

    CWnd* m_pMainWnd = nullptr; // the main frame; it deletes itself

protected:
    CDocHost() = default;
    virtual ~CDocHost() = default;
};

// The host in use, or null (documents without an application, in tests).
inline CDocHost* AfxGetDocHost()
{
    return CService<CDocHost>::Get();
}

// A framework message box: caption the application name; an OK or OK-Cancel
// box without an icon gets MB_ICONEXCLAMATION, a Yes-No(-Cancel) box without
// an icon MB_ICONQUESTION.
int AfxMessageBox(const std::string& strText, UINT nType = MB_OK);
// The same with the string nIDPrompt of the string table.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK);
