/*
 * Starts the application and handles its About, New and Open commands. The constructor only fills
 * in names; InitInstance then goes through OLE, settings, the document template and the command
 * line, and shows the main window last. A failure of OLE or of the command line returns false and
 * skips the steps after it.
 */
#include "src/app/CDolmiApp.h"

#include "framework/app/AfxOle.h"
#include "framework/app/CCommandLineInfo.h"
#include "framework/core/AfxRes.h"
#include "framework/doc/CSingleDocTemplate.h"
#include "framework/ui/window/CWnd.h"
#include "src/doc/CDolmiDoc.h"
#include "src/frame/CAboutDlg.h"
#include "src/frame/CMainFrame.h"
#include "src/res/resource.h"
#include "src/view/CDolmiView.h"

#include <memory>

BEGIN_MESSAGE_MAP(CDolmiApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, &CDolmiApp::OnAppAbout)
ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
END_MESSAGE_MAP()

CDolmiApp::CDolmiApp()
{
    // What users keep between runs is found by these names: the settings and
    // recovery folders, the mark of the save copies.
    m_programNames.strName = "dolmi";
    m_programNames.strDesktopId = DOLMI_APP_ID;
    m_programNames.strDocumentExt = ".points";
    m_programNames.strSummary = "Shows one document of points; with a file, opens that point file.";
}

bool CDolmiApp::InitInstance()
{
    INITCOMMONCONTROLSEX InitCtrls;
    InitCtrls.dwSize = sizeof(InitCtrls);
    InitCtrls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&InitCtrls);

    CWinApp::InitInstance();

    if (!AfxOleInit())
    {
        AfxMessageBox(IDP_OLE_INIT_FAILED);
        return false;
    }
    AfxEnableControlContainer();

    SetRegistryKey("로컬 응용 프로그램 마법사에서 생성된 응용 프로그램");
    LoadStdProfileSettings(4);

    auto pDocTemplate =
        std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, RUNTIME_CLASS(CDolmiDoc),
                                             RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CDolmiView));
    // The move hands the template over and leaves pDocTemplate null. It must be registered before
    // the command line is processed, which needs it to make or open a document.
    AddDocTemplate(std::move(pDocTemplate));

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return false;

    // m_pMainWnd is used without a null test, so this relies on the command line step having
    // created the frame.
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return true;
}

void CDolmiApp::OnAppAbout()
{
    // DoModal returns only once the box is closed, so the dialog can live on the stack.
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
