#include "framework/ui/AfxWinMain.h"

#include "framework/app/CWinApp.h"
#include "framework/ui/AfxQt.h"
#include "framework/ui/CModalFocusKeeper.h"
#include "framework/ui/CQtUserInterface.h"
#include "framework/ui/CWnd.h"

#include <QApplication>
#include <QSessionManager>

int AfxWinMain(int argc, char** argv)
{
    int nQtArgc = argc;
    QApplication app(nQtArgc, argv);
    QGuiApplication::setDesktopFileName(AFX_DESKTOP_FILE_NAME);
    // The loop ends when the main window is destroyed, not when the last
    // window hides.
    QApplication::setQuitOnLastWindowClosed(false);

    CQtUserInterface userInterface;
    CModalFocusKeeper modalFocusKeeper;
    AfxSetUserInterface(&userInterface);

    CWinApp* pApp = AfxGetApp();
    int nReturnCode = -1;
    if (pApp != nullptr && AfxWinInit(argc, argv))
    {
        // The desktop asks first whether the program may end; only when it
        // really ends the session (Qt then quits) are the documents closed.
        QObject::connect(&app, &QGuiApplication::commitDataRequest,
                         [](QSessionManager& manager)
                         {
                             CWnd* pMainWnd = AfxGetMainWnd();
                             if (pMainWnd != nullptr &&
                                 pMainWnd->SendMessage(WM_QUERYENDSESSION) == 0)
                                 manager.cancel();
                         });
        QObject::connect(&app, &QCoreApplication::aboutToQuit,
                         []
                         {
                             if (CWnd* pMainWnd = AfxGetMainWnd())
                                 pMainWnd->SendMessage(WM_ENDSESSION, 1);
                         });
        if (pApp->InitApplication() && pApp->InitInstance())
            pApp->Run();
        else if (pApp->m_pMainWnd != nullptr)
            pApp->m_pMainWnd->DestroyWindow();
        nReturnCode = pApp->ExitInstance();
    }
    // Windows destroyed last are deleted now, while Qt still runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AfxSetUserInterface(nullptr);
    return nReturnCode;
}
