#pragma once

// Qt side: the fly-by prompts of a bar (CBRS_FLYBY). The bar reports where the
// pointer is; this shows the command's prompt in the frame's message pane and
// brings the idle text back. A shown prompt is checked when something that
// can end it happens (the pointer leaves, a window is deactivated, the loop
// has handled events), never on a timer: resting on a button costs nothing.

#include "framework/core/AfxTypes.h"

#include <QTimer>

#include <optional>

class CControlBar;
class QWidget;

class CFlyByPrompt
{
public:
    // How long the pointer rests on a button before its prompt shows.
    static constexpr int nWaitMs = 300;

    // widget: the bar's widget that takes the mouse.
    CFlyByPrompt(CControlBar& bar, QWidget& widget);

    // The command of the button under the pointer, or nothing between buttons.
    void OnMouseMove(std::optional<UINT> nID);
    void OnLButtonDown(std::optional<UINT> nID);
    void OnLButtonUp(std::optional<UINT> nID);
    // The pointer left the bar.
    void OnLeave();
    // Ends a shown prompt that no longer applies: the pointer is off the
    // buttons, the frame is inactive or disabled, or another widget holds
    // the mouse. The bar calls it on every idle pass and on deactivation.
    void Check();
    // The bar is going: the timer stops and nothing reaches the bar again.
    void Detach();

    // The command whose prompt the pane shows, or nothing.
    std::optional<UINT> GetShownPrompt() const { return m_nShown; }

private:
    void OnWaitTimer();
    // The frame is active and enabled and nobody else holds the mouse.
    bool CanShow() const;
    void Show(UINT nID);
    void Restore();

    CControlBar* m_pBar; // null once detached
    QWidget& m_widget;
    QTimer m_timerWait;
    std::optional<UINT> m_nHover;
    std::optional<UINT> m_nShown;
};
