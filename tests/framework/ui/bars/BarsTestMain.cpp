// Widget tests need the application object of Qt before any widget exists.
#include "framework/core/CServiceInstall.h"
#include "framework/ui/frame/CQtWindowService.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Documents reach their views and frames as in the program.
    CServiceInstall<CWindowService> installWindowService(CQtWindowService::Instance());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
