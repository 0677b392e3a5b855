#pragma once

// Qt side: the look and feel of the frame's pop-up menus. A grayed item can
// be highlighted like any other, by the pointer and by the arrow keys, so
// that the message pane shows its prompt; choosing it still does nothing.
// A highlighted grayed item keeps its gray text inside a highlight frame.

#include <QProxyStyle>

class CMenuStyle : public QProxyStyle
{
public:
    CMenuStyle() = default;

    int styleHint(StyleHint hint, const QStyleOption* pOption = nullptr,
                  const QWidget* pWidget = nullptr,
                  QStyleHintReturn* pReturnData = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* pOption, QPainter* pPainter,
                     const QWidget* pWidget = nullptr) const override;
};
