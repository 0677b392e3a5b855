#pragma once

// Qt side: the look of a docked tool bar around its buttons: a gripper, a
// three-dimensional strip 3 pixels thick at the leading edge, no spacing of
// its own between the items, and a drag handle as large as the bar.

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
    // The handle by which Qt drags a docked bar covers the whole bar, so that
    // a press on any part of it that no button takes starts a drag; the
    // gripper is still drawn at the leading edge only.
    QRect subElementRect(SubElement element, const QStyleOption* pOption,
                         const QWidget* pWidget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* pOption, QPainter* pPainter,
                       const QWidget* pWidget = nullptr) const override;
};
