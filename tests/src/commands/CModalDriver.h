#pragma once

#include "tests/support/TestTimeLimit.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

// Answers the modal windows that a command opens, one step per window in the
// order they appear: a timer polls QApplication::activeModalWidget() while
// the command's own loop runs, so a test waits for the window itself and
// never for a fixed time.
class CModalDriver
{
public:
    using Step = std::function<void(QWidget*)>;

    CModalDriver()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(10);
    }

    void Then(Step step) { m_steps.push_back(std::move(step)); }
    bool Done() const { return m_steps.empty(); }
    int Handled() const { return m_nHandled; }

private:
    void Poll()
    {
        QWidget* pModal = QApplication::activeModalWidget();
        if (pModal == nullptr)
            return;
        if (pModal == m_pLast && pModal->isVisible())
        {
            // A window that its step did not close is a failure, not a hang.
            if (m_stayLimit.hasExpired())
            {
                ADD_FAILURE() << "a modal window stayed open: "
                              << pModal->metaObject()->className();
                m_stayLimit = QDeadlineTimer(QDeadlineTimer::Forever);
                pModal->close();
            }
            return;
        }
        if (m_steps.empty())
        {
            ADD_FAILURE() << "an unexpected modal window: " << pModal->metaObject()->className();
            pModal->close();
            return;
        }
        m_stayLimit = QDeadlineTimer(TestTimeLimit::LeftMs());
        m_pLast = pModal;
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        ++m_nHandled;
        step(pModal);
    }

    QTimer m_timer;
    std::deque<Step> m_steps;
    QPointer<QWidget> m_pLast;
    int m_nHandled = 0;
    QDeadlineTimer m_stayLimit{QDeadlineTimer::Forever}; // for the window of the last step
};
