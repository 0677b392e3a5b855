/*
 * Tracks text not painted yet: a differing text sets m_bChanged, and any paint, forced or
 * ordinary, clears it.
 */
#include "framework/ui/bars/CStatusPane.h"

void CStatusPane::SetPaneText(const QString& strText)
{
    if (text() == strText)
        return;
    setText(strText);
    m_bChanged = true;
}

void CStatusPane::PaintIfChanged()
{
    if (m_bChanged && isVisible())
        repaint();
}

void CStatusPane::paintEvent(QPaintEvent* pEvent)
{
    m_bChanged = false;
    QLabel::paintEvent(pEvent);
}
