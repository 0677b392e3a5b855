// What the bars cost when nothing happens: resting on a button runs no timer
// once its prompt shows, and an idle pass that finds every state as it was
// touches no button and no pane.
#include "tests/framework/ui/bars/CBarsTestFrame.h"

#include "framework/ui/CFlyByPrompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QTimer>

namespace
{
// Counts the events of one type that reach widgets of a window, or timer
// events that reach QTimer objects anywhere.
class CEventCounter : public QObject
{
public:
    CEventCounter(QEvent::Type eType, QWidget* pWindow) : m_eType(eType), m_pWindow(pWindow)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~CEventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() != m_eType)
            return false;
        if (m_eType == QEvent::Timer
                ? qobject_cast<QTimer*>(pObject) != nullptr
                : pObject->isWidgetType() && static_cast<QWidget*>(pObject)->window() == m_pWindow)
            m_strSeen += pObject->metaObject()->className() + std::string(" ");
        return false;
    }

    std::string m_strSeen; // the receivers, one class name each
    QEvent::Type m_eType;
    QWidget* m_pWindow;
};

// Delivers events and timers for nMs.
void Spin(int nMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < nMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

struct EndCase
{
    const char* pszWhat;
    void (*pfnEnd)(QWidget& main, QWidget& other);
};

const EndCase endCases[] = {
    {"the pointer leaves the bar", [](QWidget& main, QWidget&)
     { QTest::mouseMove(&main, QPoint(main.width() / 2, main.height() / 2)); }},
    {"another window is activated",
     [](QWidget&, QWidget& other)
     {
         other.show();
         other.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
     }},
};

class RestTest : public BarsTest, public ::testing::WithParamInterface<EndCase>
{
};
} // namespace

TEST_P(RestTest, PromptRunsNoTimerAtRestAndEndsAtOnce)
{
    MoveTo(ToolBar().CommandToIndex(ID_FILE_NEW));
    EXPECT_SOON_EQ(MessagePane(), strNewPrompt);
    {
        CEventCounter timers(QEvent::Timer, nullptr);
        // Longer than any interval a check of the prompt could use.
        Spin(3 * CFlyByPrompt::nWaitMs);
        EXPECT_EQ(timers.m_strSeen, "");
    }
    EXPECT_EQ(MessagePane(), strNewPrompt);
    QWidget other;
    GetParam().pfnEnd(*MainWindow(), other);
    // Ended by the event itself, with no timer to wait for.
    EXPECT_EQ(MessagePane(), strIdle);
}

INSTANTIATE_TEST_SUITE_P(Ends, RestTest, ::testing::ValuesIn(endCases));

TEST_F(BarsTest, IdlePassThatChangesNothingTouchesNoButtonOrPane)
{
    // Every state is current: the first pass after the show.
    IdlePass();
    QApplication::processEvents();
    CEventCounter paints(QEvent::Paint, MainWindow());
    CEventCounter updates(QEvent::UpdateRequest, MainWindow());
    for (int i = 0; i < 3; ++i)
        IdlePass();
    QApplication::processEvents();
    EXPECT_EQ(paints.m_strSeen, "");
    EXPECT_EQ(updates.m_strSeen, "");
    // And a pass that changes a state repaints.
    TheBarsTestApp().m_bNewEnabled = false;
    IdlePass();
    QApplication::processEvents();
    EXPECT_NE(paints.m_strSeen, "");
}
