// What the bars cost when nothing happens: resting on a button runs no timer
// once its prompt shows, and an idle pass that finds every state as it was
// touches no button and no pane.
#include "tests/framework/ui/bars/CBarsTestFrame.h"

#include "framework/ui/bars/CFlyByPrompt.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <ostream>
#include <vector>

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
        {
            m_strSeen += pObject->metaObject()->className() + std::string(" ");
            m_seen.push_back(pObject);
        }
        return false;
    }

    std::string m_strSeen;        // the receivers, one class name each
    std::vector<QObject*> m_seen; // the receivers
    QEvent::Type m_eType;
    QWidget* m_pWindow;
};

struct EndCase
{
    const char* pszWhat;
    void (*pfnEnd)(QWidget& main, QWidget& other);
};

// Named by what ends the rest, not by the bytes of its pointers.
void PrintTo(const EndCase& endCase, std::ostream* pOut)
{
    *pOut << endCase.pszWhat;
}

const EndCase endCases[] = {
    {"the pointer leaves the bar", [](QWidget& main, QWidget&)
     { QTest::mouseMove(&main, QPoint(main.width() / 2, main.height() / 2)); }},
    {"another window is activated",
     [](QWidget&, QWidget& other)
     {
         other.show();
         other.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&other, TestTimeLimit::LeftMs()));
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
        SpinWithoutDeleting(3 * CFlyByPrompt::nWaitMs);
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

TEST_F(BarsTest, ClosingMenuPaintsTheIdleTextAtOnceAndNothingElse)
{
    m_pFrame->OnMenuSelect(ID_FILE_NEW, 0, nullptr);
    ASSERT_EQ(MessagePane(), strNewPrompt);
    QApplication::processEvents();
    CEventCounter paints(QEvent::Paint, MainWindow());
    m_pFrame->OnExitMenuLoop(false);
    // Painted before the loop turns again: the message pane, with what lies
    // behind it, and no other pane.
    std::vector<QString> panes;
    for (QObject* pObject : paints.m_seen)
        if (auto* pLabel = qobject_cast<QLabel*>(pObject))
            panes.push_back(pLabel->text());
    EXPECT_EQ(panes, std::vector<QString>{QString::fromStdString(strIdle)});
}

TEST_F(BarsTest, PopUpWhoseItemsStayTheSameKeepsItsQtItems)
{
    QList<QAction*> titles = MainWindow()->menuBar()->actions();
    ASSERT_FALSE(titles.isEmpty());
    QMenu* pMenu = titles.front()->menu();
    ASSERT_NE(pMenu, nullptr);
    emit pMenu->aboutToShow();
    const QList<QAction*> first = pMenu->actions();
    ASSERT_FALSE(first.isEmpty());
    emit pMenu->aboutToShow();
    // The same objects: Qt has nothing to lay out again.
    EXPECT_EQ(pMenu->actions(), first);
}
