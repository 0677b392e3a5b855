#include "bench/baseline/CBaselineView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

CBaselineView::CBaselineView(QWidget* pParent) : QWidget(pParent)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // Told of every pointer move, as Dolmi's view is.
    setMouseTracking(true);
}

void CBaselineView::mousePressEvent(QMouseEvent* pEvent)
{
    // A left click adds a point, up to 100, and repaints the whole view.
    if (pEvent->button() == Qt::LeftButton && m_points.size() < 100)
        m_points.push_back(pEvent->position().toPoint());
    update();
}

void CBaselineView::mouseMoveEvent(QMouseEvent*) {}

void CBaselineView::SetPoints(std::vector<QPoint> points)
{
    m_points = std::move(points);
    update();
}

void CBaselineView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    for (const QPoint& pt : m_points)
        painter.drawEllipse(QRect(pt.x() - 5, pt.y() - 5, 9, 9));
}
