#include "bench/baseline/CBaselineView.h"

#include <QPaintEvent>
#include <QPainter>

CBaselineView::CBaselineView(QWidget* pParent) : QWidget(pParent)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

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
