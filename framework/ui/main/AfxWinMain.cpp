#include "framework/ui/main/AfxWinMain.h"

#include "framework/app/CWinApp.h"
#include "framework/core/CServiceInstall.h"
#include "framework/ui/access/AfxAccessible.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/dialog/CModalFocusKeeper.h"
#include "framework/ui/frame/CQtWindowService.h"
#include "framework/ui/main/AfxToolkitTranslation.h"
#include "framework/ui/main/CQtUserInterface.h"
#include "framework/ui/main/CXbelRecentFiles.h"
#include "framework/ui/session/CDisplayOpenCheck.h"
#include "framework/ui/session/CSessionEnd.h"
#include "framework/ui/session/CSessionQuery.h"
#include "framework/ui/window/CWnd.h"

#include <QApplication>
#include <QSessionManager>

#include <memory>
#include <optional>

int AfxWinMain(int argc, char** argv)
{
    // Qt takes its own options (-style, -session, -reverse...) out of argv
    // and shortens the count; the application sees only what remains.
    int nQtArgc = argc;
    // Without a display the program says so in one line and ends with 1.
    auto pDisplayCheck = std::make_unique<CDisplayOpenCheck>(argc, argv);
    QApplication app(nQtArgc, argv);
    pDisplayCheck.reset();
    CWinApp* pApp = AfxGetApp();
    const CProgramNames names = pApp != nullptr ? pApp->m_programNames : CProgramNames();
    QGuiApplication::setDesktopFileName(AfxToQString(names.strDesktopId));
    // The loop ends when the main window is destroyed, not when the last
    // window hides.
    QApplication::setQuitOnLastWindowClosed(false);
    const std::unique_ptr<QTranslator> pToolkitTranslation = AfxInstallToolkitTranslation();
    AfxInstallAccessibility();

    CQtUserInterface userInterface;
    CModalFocusKeeper modalFocusKeeper;
    // The command line is the desktop entry's: the program takes paths.
    CXbelRecentFiles desktopRecentFiles(CXbelRecentFiles::DefaultFileName(), names.strDesktopId,
                                        names.strName + " %f");

    // The seams through which the window-free layers reach this one, all
    // wired here (tests wire their own in their fixtures). They stay in
    // force until the windows destroyed last have been deleted below.
    CServiceInstall<CUserInterface> installUserInterface(userInterface);
    CServiceInstall<CWindowService> installWindowService(CQtWindowService::Instance());
    CServiceInstall<CDesktopRecentFiles> installDesktopRecentFiles(desktopRecentFiles);
    std::optional<CServiceInstall<CDocHost>> installDocHost;
    if (pApp != nullptr)
        installDocHost.emplace(*pApp);

    int nReturnCode = -1;
    if (pApp != nullptr && AfxWinInit(nQtArgc, argv))
    {
        // The desktop asks first whether the program may end; only when it
        // really ends the session (Qt then quits) are the documents closed.
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                         [](QSessionManager& manager) { CSessionQuery::Answer(manager); });
        QObject::connect(&app, &QCoreApplication::aboutToQuit, &app,
                         []
                         {
                             if (AfxGetMainWnd() != nullptr)
                                 CSessionEnd::Request();
                         });
        // So do a stop signal and the loss of the display.
        CSessionEnd sessionEnd;
        const bool bStarted = pApp->InitApplication() && pApp->InitInstance();
        if (bStarted)
        {
            sessionEnd.SetLoopRunning(true);
            pApp->Run();
            sessionEnd.SetLoopRunning(false);
        }
        else if (pApp->m_pMainWnd != nullptr)
            pApp->m_pMainWnd->DestroyWindow();
        sessionEnd.SetExitStepRunning();
        nReturnCode = pApp->ExitInstance();
        // A start-up that failed (the named file did not open, no window
        // could be made) ends in failure; one that the command line ended
        // on purpose (registration, printing) does not.
        if (!bStarted && !pApp->EndedOnPurpose() && nReturnCode == 0)
            nReturnCode = 1;
    }
    // Windows destroyed last are deleted now, while Qt still runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return nReturnCode;
}
