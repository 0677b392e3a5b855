// The Qt application that the window tests need, on the offscreen platform.
#include <gtest/gtest.h>

#include "framework/core/CServiceInstall.h"
#include "framework/ui/frame/CQtWindowService.h"

#include <QApplication>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Documents reach their views and frames as in the program.
    CServiceInstall<CWindowService> installWindowService(CQtWindowService::Instance());
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
