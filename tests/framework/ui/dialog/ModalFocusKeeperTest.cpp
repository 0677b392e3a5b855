// A modal box takes the focus back when a window it blocks is activated
// (as a window manager activates a clicked window), and only then.

#include "framework/ui/dialog/CModalFocusKeeper.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/TestTimeLimit.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// A main window with a floating tool window, and a window-modal box over
// the main window, all shown; the keeper watches them.
class ModalFocusKeeperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestApplication();
        m_pKeeper = std::make_unique<CModalFocusKeeper>();
        m_pMain = std::make_unique<QWidget>();
        m_pMain->setGeometry(100, 100, 400, 300);
        m_pMain->show();
        m_pTool = new QWidget(m_pMain.get(), Qt::Tool);
        m_pTool->setGeometry(150, 150, 100, 40);
        m_pTool->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pTool, TestTimeLimit::LeftMs()));
        m_pBox = new QDialog(m_pMain.get());
        m_pBox->setWindowModality(Qt::WindowModal);
        m_pBox->open();
        m_pBox->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pBox, TestTimeLimit::LeftMs()));
    }

    void TearDown() override
    {
        m_pMain.reset();
        m_pKeeper.reset();
        QApplication::processEvents();
    }

    static bool BecomesActive(QWidget* pWidget)
    {
        return QTest::qWaitFor([&] { return QApplication::activeWindow() == pWidget; },
                               TestTimeLimit::LeftMs());
    }

    std::unique_ptr<CModalFocusKeeper> m_pKeeper;
    std::unique_ptr<QWidget> m_pMain;
    QWidget* m_pTool = nullptr; // owned by the main window
    QDialog* m_pBox = nullptr;  // owned by the main window
};

TEST_F(ModalFocusKeeperTest, BlockedWindowThatIsActivatedGivesTheFocusBackToTheBox)
{
    struct Case
    {
        const char* pszWhat;
        QWidget* pWindow;
    };
    const Case cases[] = {{"the owner", m_pMain.get()}, {"a tool window of the owner", m_pTool}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        EXPECT_EQ(CModalFocusKeeper::BlockingModal(c.pWindow->windowHandle()), m_pBox);
        c.pWindow->windowHandle()->requestActivate();
        EXPECT_TRUE(BecomesActive(m_pBox));
    }
}

TEST_F(ModalFocusKeeperTest, WindowsOfTheBoxItselfAreNotBlocked)
{
    EXPECT_EQ(CModalFocusKeeper::BlockingModal(m_pBox->windowHandle()), nullptr);
    // A pop-up menu of the box, and a second box that the box runs.
    QMenu menu(m_pBox);
    menu.addAction(QStringLiteral("item"));
    menu.popup(m_pBox->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu, TestTimeLimit::LeftMs()));
    EXPECT_EQ(CModalFocusKeeper::BlockingModal(menu.windowHandle()), nullptr);
    menu.close();

    QDialog inner(m_pBox);
    inner.setWindowModality(Qt::WindowModal);
    inner.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&inner, TestTimeLimit::LeftMs()));
    EXPECT_EQ(CModalFocusKeeper::BlockingModal(inner.windowHandle()), nullptr);
    inner.windowHandle()->requestActivate();
    EXPECT_TRUE(BecomesActive(&inner));
    QTest::qWait(50); // nothing takes the focus away again
    EXPECT_EQ(QApplication::activeWindow(), &inner);
    inner.close();
}

TEST_F(ModalFocusKeeperTest, WithoutAModalBoxEveryWindowKeepsTheFocus)
{
    m_pBox->close();
    EXPECT_EQ(CModalFocusKeeper::BlockingModal(m_pMain->windowHandle()), nullptr);
    m_pMain->windowHandle()->requestActivate();
    EXPECT_TRUE(BecomesActive(m_pMain.get()));
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeWindow(), m_pMain.get());
}

} // namespace
