#pragma once

#include <QPoint>
#include <QWidget>

#include <vector>

// The baseline's central widget: every point as a white disc with a black
// outline, 10 pixels across, as plain Qt draws it; a left click adds one.
class CBaselineView : public QWidget
{
public:
    explicit CBaselineView(QWidget* pParent = nullptr);

    void SetPoints(std::vector<QPoint> points);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;

private:
    std::vector<QPoint> m_points;
};
