#pragma once

// A running Dolmi for widget tests: the Qt application (offscreen), the
// user interface, a CDolmiApp started as the entry point starts it (with its
// settings in a fresh folder), and helpers to reach its main frame, view and
// document and to click and read the view's picture.

#include "framework/app/CWinApp.h"
#include "framework/core/CMenu.h"
#include "framework/core/CServiceInstall.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/frame/CFrameWnd.h"
#include "framework/ui/frame/CView.h"
#include "framework/ui/main/CQtUserInterface.h"
#include "src/app/CDolmiApp.h"
#include "src/doc/CDolmiDoc.h"
#include "tests/support/CHostedApp.h"
#include "tests/support/PointFileBytes.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/TestTimeLimit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

class ProgramTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TestApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_configDir.isValid());
        setenv("XDG_CONFIG_HOME", m_configDir.path().toLocal8Bit().constData(), 1);
        m_installUserInterface.emplace(m_userInterface);
        m_pApp = std::make_unique<CHostedApp<CDolmiApp>>();
        static char arg0[] = "dolmi";
        static char* argv[] = {arg0, nullptr};
        ASSERT_TRUE(AfxWinInit(1, argv));
        ASSERT_TRUE(m_pApp->InitApplication());
        ASSERT_TRUE(m_pApp->InitInstance());
        ASSERT_NE(Frame(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(MainWindow(), TestTimeLimit::LeftMs()));
        Settle();
    }

    void TearDown() override
    {
        if (m_pApp != nullptr && m_pApp->m_pMainWnd != nullptr)
            m_pApp->CloseAllDocuments(false);
        if (m_pApp != nullptr && m_pApp->m_pMainWnd != nullptr)
            m_pApp->m_pMainWnd->DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_pApp.reset();
        m_installUserInterface.reset();
    }

    // Lets posted messages and paints happen, then runs an idle pass.
    void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        CQtUserInterface::RunIdle();
        QCoreApplication::processEvents();
    }

    CFrameWnd* Frame() const { return static_cast<CFrameWnd*>(m_pApp->m_pMainWnd); }
    QMainWindow* MainWindow() const { return AfxGetMainWindow(*Frame()); }
    CView* View() const { return Frame()->GetActiveView(); }
    CDolmiDoc* Doc() const { return static_cast<CDolmiDoc*>(View()->GetDocument()); }
    QFrame* ViewWidget() const { return static_cast<QFrame*>(AfxGetWidget(*View())); }
    QPoint ClientOrigin() const { return ViewWidget()->contentsRect().topLeft(); }

    void Press(Qt::MouseButton button, QPoint ptClient, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(ViewWidget(), button, modifiers, ptClient + ClientOrigin());
    }
    void Release(Qt::MouseButton button, QPoint ptClient, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseRelease(ViewWidget(), button, modifiers, ptClient + ClientOrigin());
    }
    // The event that a second press within the double-click time becomes.
    void DoublePress(QPoint ptClient)
    {
        QPointF pt = ptClient + ClientOrigin();
        QMouseEvent event(QEvent::MouseButtonDblClick, pt, ViewWidget()->mapToGlobal(pt),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ViewWidget(), &event);
    }
    void Click(QPoint ptClient)
    {
        Press(Qt::LeftButton, ptClient);
        Release(Qt::LeftButton, ptClient);
    }

    // The point file of points in client coordinates, as clicks add them.
    static std::vector<unsigned char> PointFile(const std::vector<QPoint>& points)
    {
        std::vector<CPoint> docPoints;
        for (const QPoint pt : points)
            docPoints.emplace_back(pt.x(), pt.y());
        return AfxPointFileBytes(docPoints);
    }

    // A rectangle of the client area in the main window's coordinates.
    QRegion InWindow(const QRect& rcClient) const
    {
        return QRect(ViewWidget()->mapTo(MainWindow(), rcClient.topLeft() + ClientOrigin()),
                     rcClient.size());
    }

    // What the view shows on the screen, in client coordinates and device
    // pixels: the main window's picture as Qt last handed it to the screen.
    QImage Picture()
    {
        Settle();
        QWidget* pView = ViewWidget();
        QWidget* pWindow = pView->window();
        const QPoint pt = pView->mapTo(pWindow, ClientOrigin());
        const QSize size = pView->contentsRect().size();
        QImage image =
            pWindow->screen()
                ->grabWindow(pWindow->winId(), pt.x(), pt.y(), size.width(), size.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        image.setDevicePixelRatio(1.0);
        return image;
    }

    // How many pixels of the picture are black, the colour of the outlines.
    static int CountBlack(const QImage& image)
    {
        int nCount = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                nCount += image.pixel(x, y) == 0xFF000000u ? 1 : 0;
        return nCount;
    }

    // The pop-up of the menu bar with that position.
    CMenu* Popup(int nPos) const { return Frame()->GetMenu()->GetSubMenu(nPos); }

    QTemporaryDir m_configDir;
    CQtUserInterface m_userInterface;
    std::optional<CServiceInstall<CUserInterface>> m_installUserInterface;
    std::unique_ptr<CDolmiApp> m_pApp;
};
