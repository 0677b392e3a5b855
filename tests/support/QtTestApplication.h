#pragma once

#include "framework/core/CServiceInstall.h"
#include "framework/ui/frame/CQtWindowService.h"

#include <QApplication>

#include <cstdlib>

// The one Qt application of a test process, made offscreen on first use and
// set up as the program's entry point sets it up: closing the last window does
// not quit, and documents reach their views and frames through the window
// layer's service. It lives to the end of the process and is never destroyed:
// Qt's own globals may be gone by the time static objects are.
inline QApplication& TestApplication()
{
    if (auto* pApp = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *pApp;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char szName[] = "dolmi";
    static char* argv[] = {szName, nullptr};
    auto* pApp = new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    static CServiceInstall<CWindowService> installWindowService(CQtWindowService::Instance());
    return *pApp;
}
