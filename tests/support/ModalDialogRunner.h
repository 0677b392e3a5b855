#pragma once

#include "framework/core/AfxTypes.h"
#include "framework/ui/dialog/CDialog.h"
#include "tests/support/TestTimeLimit.h"

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

// Runs the box; fnWhileOpen is called from inside its modal loop once it is
// shown and active. A box still open when the test's time is up is ended with
// -2, so a box that does not close fails the test instead of hanging it.
inline INT_PTR RunBox(CDialog& dlg, const std::function<void(QDialog&)>& fnWhileOpen)
{
    bool bCalled = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &poll,
                     [&]
                     {
                         auto* pBox = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                         if (bCalled || pBox == nullptr || !pBox->isVisible())
                             return;
                         bCalled = true;
                         poll.stop();
                         EXPECT_TRUE(QTest::qWaitForWindowActive(pBox, TestTimeLimit::LeftMs()));
                         fnWhileOpen(*pBox);
                     });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &deadline, [&] { dlg.EndDialog(-2); });
    poll.start();
    deadline.start(TestTimeLimit::LeftMs());
    INT_PTR nResult = dlg.DoModal();
    EXPECT_TRUE(bCalled) << "the box was never shown";
    return nResult;
}
