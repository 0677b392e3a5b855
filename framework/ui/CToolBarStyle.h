#pragma once

// Qt side: the look of a docked tool bar around its buttons: a gripper, a
// three-dimensional strip 3 pixels thick at the leading edge, and no spacing
// of its own between the items.

#include <QProxyStyle>

class CToolBarStyle : public QProxyStyle
{
public:
    // The gripper's strip and the room around it.
    static constexpr int cxGripper = 3;
    static constexpr int cxGripperArea = 7;

    CToolBarStyle() = default;

    int pixelMetric(PixelMetric metric, const QStyleOption* pOption = nullptr,
                    const QWidget* pWidget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* pOption, QPainter* pPainter,
                       const QWidget* pWidget = nullptr) const override;
};
