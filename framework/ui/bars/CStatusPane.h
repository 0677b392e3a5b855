#pragma once

// Qt side: the label of one status-bar pane. It remembers whether it took a
// new text that it has not painted yet, so that the bar can paint at once
// what changed and nothing else.

#include <QLabel>

class CStatusPane : public QLabel
{
public:
    explicit CStatusPane(QWidget* pParent) : QLabel(pParent) {}

    // Sets the text; a new one waits to be painted.
    void SetPaneText(const QString& strText);
    // Paints now if a new text waits.
    void PaintIfChanged();

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    bool m_bChanged = false;
};
