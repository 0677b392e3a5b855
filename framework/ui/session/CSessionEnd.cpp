#include "framework/ui/session/CSessionEnd.h"

#include "framework/app/CWinApp.h"
#include "framework/core/AfxMsg.h"
#include "framework/ui/window/CWnd.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
CSessionEnd* g_pSessionEnd = nullptr;
} // namespace

CSessionEnd::CSessionEnd() : m_signals([] { Request(); })
{
    g_pSessionEnd = this;
    // Exit handlers run in the reverse order of their registration, each
    // before the destructors of the statics made before it; the hook is
    // registered again once start-up has made what the run uses.
    [[maybe_unused]] const int nRegistered = std::atexit(OnProcessExit);
    if (QCoreApplication* pApp = QCoreApplication::instance())
        pApp->installEventFilter(this);
}

CSessionEnd::~CSessionEnd()
{
    g_pSessionEnd = nullptr;
}

bool CSessionEnd::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() != QEvent::Quit || pWatched != QCoreApplication::instance())
        return false;
    Request();
    return true;
}

void CSessionEnd::Request()
{
    CSessionEnd* pThis = g_pSessionEnd;
    if (pThis == nullptr)
        return;
    if (!pThis->m_bRequested)
    {
        pThis->m_bRequested = true;
        // Each loop that is about to wait may be the main loop come back.
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, &pThis->m_endContext,
                         [pThis] { pThis->TryEnd(); });
    }
    CloseBoxes();
    pThis->TryEnd();
}

bool CSessionEnd::IsEnding()
{
    return g_pSessionEnd != nullptr && g_pSessionEnd->m_bRequested;
}

void CSessionEnd::SetLoopRunning(bool bRunning)
{
    m_bLoopRunning = bRunning;
    if (bRunning)
    {
        [[maybe_unused]] const int nRegistered = std::atexit(OnProcessExit);
    }
    else if (m_bRequested && !m_bEnded)
        End(true);
}

void CSessionEnd::TryEnd()
{
    // Only the main loop itself, with nothing nested in it: no caller of a
    // box is left on the stack.
    if (m_bLoopRunning && !m_bEnded && QThread::currentThread()->loopLevel() == 1)
        End(true);
}

void CSessionEnd::End(bool bDisplay)
{
    m_bEnded = true;
    QObject::disconnect(QAbstractEventDispatcher::instance(), nullptr, &m_endContext, nullptr);
    // Whatever the end takes from the documents before they close belongs
    // here, first, while everything is alive: points that nobody could be
    // asked about go to recovery files. Without a display nothing is
    // closed: the windows need it.
    if (CWinApp* pApp = AfxGetApp())
        pApp->KeepUnsavedDocuments();
    if (!bDisplay)
        return;
    if (CWnd* pMainWnd = AfxGetMainWnd())
        pMainWnd->SendMessage(WM_ENDSESSION, 1);
    // A main window that no document took with it goes on its own; either
    // way its destruction ends the loop.
    if (CWnd* pMainWnd = AfxGetMainWnd())
        pMainWnd->DestroyWindow();
    AfxPostQuitMessage(0);
}

void CSessionEnd::CloseBoxes()
{
    // Menus first (one may be open over a box), then the boxes from the
    // innermost out. A box that refuses its close request is hidden, which
    // ends its loop all the same.
    while (QWidget* pPopup = QApplication::activePopupWidget())
    {
        pPopup->close();
        if (pPopup->isVisible())
            pPopup->hide();
    }
    while (QWidget* pModal = QApplication::activeModalWidget())
    {
        pModal->close();
        if (pModal->isVisible())
            pModal->hide();
    }
}

void CSessionEnd::OnProcessExit()
{
    CSessionEnd* pThis = g_pSessionEnd;
    if (pThis == nullptr || pThis->m_bExitStepRun)
        return;
    // The process ends from under the program (Qt lost the display), maybe
    // under a box whose caller never returns. Its windows stay as they are:
    // they need the display, and statics made since start-up may be gone.
    pThis->m_bRequested = true;
    if (!pThis->m_bEnded)
        pThis->End(false);
    pThis->m_bExitStepRun = true;
    if (CWinApp* pApp = AfxGetApp())
        pApp->ExitInstance();
    std::fflush(nullptr);
    ::_exit(1);
}
