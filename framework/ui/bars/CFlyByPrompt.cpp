/*
 * The first prompt of a hover waits for the single-shot timer, but while m_nShown is set, moving
 * onto another button switches the prompt at once. The mouse handlers record the button in
 * m_nHover, which OnWaitTimer and Check judge by later. Restore does nothing visible unless a
 * prompt is up, so repeated calls are harmless.
 */
#include "framework/ui/bars/CFlyByPrompt.h"

#include "framework/core/AfxRes.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/frame/CControlBar.h"
#include "framework/ui/frame/CFrameWnd.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

CFlyByPrompt::CFlyByPrompt(CControlBar& bar, QWidget& widget) : m_pBar(&bar), m_widget(widget)
{
    // The timer is ours and dies with us; it is its own context.
    m_timerWait.setSingleShot(true);
    m_timerWait.setInterval(nWaitMs);
    QObject::connect(&m_timerWait, &QTimer::timeout, &m_timerWait, [this] { OnWaitTimer(); });
}

void CFlyByPrompt::Detach()
{
    m_timerWait.stop();
    m_pBar = nullptr;
    m_nHover.reset();
    m_nShown.reset();
}

void CFlyByPrompt::OnMouseMove(std::optional<UINT> nID)
{
    m_nHover = nID;
    if (m_nShown)
    {
        // Restore clears m_nShown, so the next button reached has to wait the full 300 ms again.
        if (!nID)
            Restore(); // between buttons, still over the bar
        else if (*nID != *m_nShown && CanShow())
            Show(*nID);
        return;
    }
    // The pointer must rest: every move starts the wait again.
    if (nID)
        m_timerWait.start();
    else
        m_timerWait.stop();
}

void CFlyByPrompt::OnLButtonDown(std::optional<UINT> nID)
{
    m_nHover = nID;
    m_timerWait.stop();
    if (nID && CanShow())
        Show(*nID);
}

void CFlyByPrompt::OnLButtonUp(std::optional<UINT> nID)
{
    m_nHover = nID;
    m_timerWait.stop();
    // A release off the buttons leaves the prompt up here; the next Check ends it, because
    // m_nHover is now empty.
    if (m_nShown && nID)
        Restore();
}

void CFlyByPrompt::OnLeave()
{
    m_nHover.reset();
    Restore();
}

void CFlyByPrompt::OnWaitTimer()
{
    if (m_nHover && CanShow())
        Show(*m_nHover);
}

void CFlyByPrompt::Check()
{
    if (m_nShown && (!m_nHover || !CanShow()))
        Restore();
}

bool CFlyByPrompt::CanShow() const
{
    CFrameWnd* pFrame = m_pBar != nullptr ? m_pBar->GetDockingFrame() : nullptr;
    if (pFrame == nullptr)
        return false;
    QMainWindow* pMain = AfxGetMainWindow(*pFrame);
    if (pMain == nullptr || !pMain->isEnabled() || QApplication::activeModalWidget() != nullptr)
        return false;
    // Either window may be the active one: a floating bar sits in a window of its own, so
    // m_widget's window can be active while the main window is not.
    if (!pMain->isActiveWindow() && !m_widget.isActiveWindow())
        return false;
    QWidget* pGrabber = QWidget::mouseGrabber();
    if (pGrabber != nullptr && pGrabber != &m_widget)
        return false;
    return QApplication::activePopupWidget() == nullptr;
}

void CFlyByPrompt::Show(UINT nID)
{
    CFrameWnd* pFrame = m_pBar != nullptr ? m_pBar->GetDockingFrame() : nullptr;
    if (pFrame == nullptr)
        return;
    m_nShown = nID;
    pFrame->SetMessageText(nID);
}

void CFlyByPrompt::Restore()
{
    m_timerWait.stop();
    if (!m_nShown)
        return;
    // Cleared before the frame is looked up, so the prompt counts as ended even when there is no
    // frame to take the idle text.
    m_nShown.reset();
    if (CFrameWnd* pFrame = m_pBar != nullptr ? m_pBar->GetDockingFrame() : nullptr)
        pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
}
