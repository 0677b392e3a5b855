#pragma once

// Qt side: the buttons of a CToolBar, drawn and hit-tested by one widget that
// the bar's QToolBar holds. It lays the buttons out in a row, in a column, or
// wrapped into rows of a given width (floating), and turns the mouse into
// clicks, tool tips and fly-by prompts.

#include "framework/core/AfxTypes.h"
#include "framework/ui/bars/CFlyByPrompt.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <optional>
#include <vector>

class CToolBar;

class CToolBarStrip : public QWidget
{
public:
    struct Button
    {
        UINT nID = 0;    // 0: a separator
        UINT nStyle = 0; // TBBS_*
        int iImage = -1;
        QRect rect; // empty while hidden (a separator at a row's end)
    };

    enum class Mode
    {
        Row,     // docked along the top or bottom
        Column,  // docked along a side
        Wrapped, // floating: rows no wider than the wrap width
    };

    CToolBarStrip(CToolBar& bar, QWidget* pParent);

    void SetButtons(std::vector<Button> buttons);
    const std::vector<Button>& GetButtons() const { return m_buttons; }
    void SetButtonStyle(int nIndex, UINT nStyle);
    // The images side by side in one picture with the classic 16 colours
    // (palette indexes); three of them follow the palette, the face is clear.
    void SetImages(const QImage& imageIndexed, QSize sizeImage);
    QSize GetImageSize() const { return m_sizeImage; }
    QSize GetButtonSize() const { return m_sizeButton; }

    void SetMode(Mode eMode, int cxWrap = 0);
    Mode GetMode() const { return m_eMode; }
    // The size of the wrapped layout for a width, and the narrowest wrapped
    // layout that is no higher than cy.
    QSize SizeForWidth(int cx) const;
    QSize SizeForHeight(int cy) const;

    // The button (not a separator) under the point, or -1.
    int HitTest(QPoint point) const;
    QRect GetItemRect(int nIndex) const;
    CFlyByPrompt& GetFlyBy() { return m_flyBy; }
    // Runs the button's command as a click does, if it is still enabled.
    void Click(int nIndex);
    // The bar is going: the strip shows what it has but reaches the bar no more.
    void Detach();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    // Lays the buttons out for the mode; returns the whole size.
    QSize Layout(std::vector<Button>& buttons, Mode eMode, int cxWrap) const;
    void Relayout();
    void MakePixmaps();
    std::optional<UINT> CommandAt(QPoint point) const;

    // The bar's style bits, 0 once detached.
    UINT BarStyle() const;

    CToolBar* m_pBar; // null once detached
    std::vector<Button> m_buttons;
    QImage m_imageIndexed;
    std::vector<QPixmap> m_pixmaps;
    QSize m_sizeImage{16, 15};
    QSize m_sizeButton{23, 22};
    Mode m_eMode = Mode::Row;
    int m_cxWrap = 0;
    QSize m_sizeLayout;
    int m_nHover = -1;
    int m_nPressed = -1;
    CFlyByPrompt m_flyBy;
};
