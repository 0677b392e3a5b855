#include "framework/ui/bars/CToolBarStrip.h"

#include "framework/core/AfxMsg.h"
#include "framework/ui/bars/CToolBar.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/frame/CFrameWnd.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolTip>

#include <algorithm>

namespace
{
constexpr int cxSeparator = 6;

bool IsSeparator(const CToolBarStrip::Button& button)
{
    return (button.nStyle & TBBS_SEPARATOR) != 0;
}
// Tells assistive technologies that an item of the strip changed its style.
void NotifyItemStyle(CToolBarStrip& strip, int nIndex, unsigned nOldStyle, unsigned nNewStyle)
{
    if (!QAccessible::isActive())
        return;
    const unsigned nChanged = nOldStyle ^ nNewStyle;
    QAccessible::State changed;
    changed.disabled = (nChanged & TBBS_DISABLED) != 0;
    changed.checked = (nChanged & TBBS_CHECKED) != 0;
    changed.invisible = (nChanged & TBBS_HIDDEN) != 0;
    if (!changed.disabled && !changed.checked && !changed.invisible)
        return;
    QAccessibleStateChangeEvent event(&strip, changed);
    event.setChild(nIndex);
    QAccessible::updateAccessibility(&event);
}
} // namespace

CToolBarStrip::CToolBarStrip(CToolBar& bar, QWidget* pParent)
    : QWidget(pParent), m_pBar(&bar), m_flyBy(bar, *this)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    // The bar around it shows the move cursor over its drag handle.
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CToolBarStrip::SetButtons(std::vector<Button> buttons)
{
    m_buttons = std::move(buttons);
    m_nHover = m_nPressed = -1;
    Relayout();
}

void CToolBarStrip::SetButtonStyle(int nIndex, UINT nStyle)
{
    Button& button = m_buttons.at(static_cast<std::size_t>(nIndex));
    if (button.nStyle == nStyle)
        return;
    bool bLayout = IsSeparator(button) != ((nStyle & TBBS_SEPARATOR) != 0) ||
                   ((button.nStyle ^ nStyle) & TBBS_HIDDEN) != 0;
    NotifyItemStyle(*this, nIndex, button.nStyle, nStyle);
    button.nStyle = nStyle;
    if ((nStyle & TBBS_DISABLED) != 0 && m_nPressed == nIndex)
        m_nPressed = -1;
    if (bLayout)
        Relayout();
    else
        update(button.rect);
}

void CToolBarStrip::SetImages(const QImage& imageIndexed, QSize sizeImage)
{
    m_imageIndexed = imageIndexed;
    m_sizeImage = sizeImage;
    // A button is 7 pixels wider and higher than its image.
    m_sizeButton = QSize(sizeImage.width() + 7, sizeImage.height() + 7);
    MakePixmaps();
    Relayout();
}

void CToolBarStrip::MakePixmaps()
{
    m_pixmaps.clear();
    if (m_imageIndexed.isNull() || m_sizeImage.isEmpty())
        return;
    // Black, dark gray and white of the picture become the button text,
    // shadow and highlight colours of the palette. The light gray of the
    // button face lets through whatever the bar and the button are painted
    // with, whichever colour, gradient or pressed panel the style uses there.
    QImage image = m_imageIndexed;
    const QPalette& pal = palette();
    QList<QRgb> table = image.colorTable();
    for (QRgb& rgb : table)
    {
        switch (rgb & 0xFFFFFFu)
        {
        case 0x000000u:
            rgb = pal.color(QPalette::ButtonText).rgb();
            break;
        case 0x808080u:
            rgb = pal.color(QPalette::Dark).rgb();
            break;
        case 0xC0C0C0u:
            rgb = qRgba(0, 0, 0, 0);
            break;
        case 0xFFFFFFu:
            rgb = pal.color(QPalette::Light).rgb();
            break;
        default:
            rgb |= 0xFF000000u;
            break;
        }
    }
    image.setColorTable(table);
    for (int x = 0; x + m_sizeImage.width() <= image.width(); x += m_sizeImage.width())
        m_pixmaps.push_back(
            QPixmap::fromImage(image.copy(x, 0, m_sizeImage.width(), m_sizeImage.height())
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied)));
    update();
}

void CToolBarStrip::SetMode(Mode eMode, int cxWrap)
{
    if (eMode == m_eMode && cxWrap == m_cxWrap)
        return;
    m_eMode = eMode;
    m_cxWrap = cxWrap;
    Relayout();
}

QSize CToolBarStrip::Layout(std::vector<Button>& buttons, Mode eMode, int cxWrap) const
{
    const int cx = m_sizeButton.width();
    const int cy = m_sizeButton.height();
    int x = 0;
    int y = 0;
    int cxMax = 0;
    int cyMax = 0;
    Button* pLastSeparator = nullptr; // a separator that ends the current row
    for (Button& button : buttons)
    {
        button.rect = QRect();
        if ((button.nStyle & TBBS_HIDDEN) != 0)
            continue;
        if (eMode == Mode::Column)
        {
            int cyItem = IsSeparator(button) ? cxSeparator : cy;
            button.rect = QRect(0, y, cx, cyItem);
            y += cyItem;
            cxMax = cx;
            cyMax = y;
            continue;
        }
        if (IsSeparator(button))
        {
            if (eMode == Mode::Wrapped && x == 0)
                continue; // nothing to separate at the start of a row
            button.rect = QRect(x, y, cxSeparator, cy);
            x += cxSeparator;
            pLastSeparator = &button;
        }
        else
        {
            if (eMode == Mode::Wrapped && x > 0 && x + cx > cxWrap)
            {
                if (pLastSeparator != nullptr && pLastSeparator->rect.right() + 1 == x)
                    pLastSeparator->rect = QRect();
                x = 0;
                y += cy;
            }
            button.rect = QRect(x, y, cx, cy);
            x += cx;
            pLastSeparator = nullptr;
        }
        cxMax = std::max(cxMax, button.rect.isNull() ? 0 : button.rect.right() + 1);
        cyMax = std::max(cyMax, y + cy);
    }
    if (pLastSeparator != nullptr && eMode == Mode::Wrapped)
    {
        pLastSeparator->rect = QRect();
        cxMax = 0;
        for (const Button& button : buttons)
            if (!button.rect.isNull())
                cxMax = std::max(cxMax, button.rect.right() + 1);
    }
    return QSize(std::max(cxMax, 1), std::max(cyMax, cy));
}

void CToolBarStrip::Relayout()
{
    m_sizeLayout = Layout(m_buttons, m_eMode, m_cxWrap);
    updateGeometry();
    resize(m_sizeLayout);
    update();
}

QSize CToolBarStrip::SizeForWidth(int cx) const
{
    std::vector<Button> buttons = m_buttons;
    return Layout(buttons, Mode::Wrapped, cx);
}

QSize CToolBarStrip::SizeForHeight(int cy) const
{
    // The widths worth trying are those of the row layouts: grow the width
    // one button at a time until the layout fits the height.
    std::vector<Button> buttons = m_buttons;
    QSize sizeRow = Layout(buttons, Mode::Row, 0);
    for (int cx = m_sizeButton.width(); cx < sizeRow.width(); cx += m_sizeButton.width())
    {
        QSize size = Layout(buttons, Mode::Wrapped, cx);
        if (size.height() <= cy)
            return size;
    }
    return Layout(buttons, Mode::Wrapped, sizeRow.width());
}

QSize CToolBarStrip::sizeHint() const
{
    return m_sizeLayout;
}

QSize CToolBarStrip::minimumSizeHint() const
{
    return m_sizeLayout;
}

int CToolBarStrip::HitTest(QPoint point) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
    {
        const Button& button = m_buttons[i];
        if (!IsSeparator(button) && !button.rect.isNull() && button.rect.contains(point))
            return static_cast<int>(i);
    }
    return -1;
}

QRect CToolBarStrip::GetItemRect(int nIndex) const
{
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_buttons.size())
        return QRect();
    return m_buttons[static_cast<std::size_t>(nIndex)].rect;
}

std::optional<UINT> CToolBarStrip::CommandAt(QPoint point) const
{
    int nHit = HitTest(point);
    if (nHit < 0)
        return std::nullopt;
    return m_buttons[static_cast<std::size_t>(nHit)].nID;
}

bool CToolBarStrip::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::WindowDeactivate)
        m_flyBy.Check();
    if (pEvent->type() == QEvent::ToolTip)
    {
        auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        int nHit = HitTest(pHelp->pos());
        std::string strTip;
        if ((BarStyle() & CBRS_TOOLTIPS) != 0 && nHit >= 0 &&
            AfxLoadToolTipText(m_buttons[static_cast<std::size_t>(nHit)].nID, strTip) &&
            !strTip.empty())
        {
            QToolTip::showText(pHelp->globalPos(), AfxToQString(strTip), this,
                               m_buttons[static_cast<std::size_t>(nHit)].rect);
        }
        else
        {
            QToolTip::hideText();
            pEvent->ignore();
        }
        return true;
    }
    return QWidget::event(pEvent);
}

void CToolBarStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyle* pStyle = style();
    const QPalette& pal = palette();
    int nImage = 0;
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
    {
        const Button& button = m_buttons[i];
        if (IsSeparator(button))
        {
            if (button.rect.isNull())
                continue;
            // An etched line across the separator's middle.
            QRect rc = button.rect;
            if (m_eMode == Mode::Column)
            {
                int y = rc.center().y();
                painter.setPen(pal.color(QPalette::Dark));
                painter.drawLine(rc.left() + 2, y - 1, rc.right() - 2, y - 1);
                painter.setPen(pal.color(QPalette::Light));
                painter.drawLine(rc.left() + 2, y, rc.right() - 2, y);
            }
            else
            {
                int x = rc.center().x();
                painter.setPen(pal.color(QPalette::Dark));
                painter.drawLine(x - 1, rc.top() + 2, x - 1, rc.bottom() - 2);
                painter.setPen(pal.color(QPalette::Light));
                painter.drawLine(x, rc.top() + 2, x, rc.bottom() - 2);
            }
            continue;
        }
        int iImage = button.iImage >= 0 ? button.iImage : nImage;
        ++nImage;
        if (button.rect.isNull())
            continue;
        const bool bEnabled = (button.nStyle & TBBS_DISABLED) == 0 && isEnabled();
        const bool bHover = bEnabled && static_cast<int>(i) == m_nHover;
        const bool bPressed = bEnabled && static_cast<int>(i) == m_nPressed && bHover;
        const bool bChecked = (button.nStyle & TBBS_CHECKED) != 0;

        QStyleOptionToolButton opt;
        opt.initFrom(this);
        opt.rect = button.rect;
        opt.state = QStyle::State_AutoRaise;
        if (bEnabled)
            opt.state |= QStyle::State_Enabled;
        else
            opt.state &= ~QStyle::State_Enabled;
        if (bHover)
            opt.state |= QStyle::State_MouseOver | QStyle::State_Raised;
        if (bPressed)
            opt.state |= QStyle::State_Sunken;
        if (bChecked)
            opt.state |= QStyle::State_On;
        opt.subControls = QStyle::SC_ToolButton;
        opt.activeSubControls = bHover ? QStyle::SC_ToolButton : QStyle::SC_None;
        opt.toolButtonStyle = Qt::ToolButtonIconOnly;
        opt.iconSize = m_sizeImage;
        if (iImage >= 0 && static_cast<std::size_t>(iImage) < m_pixmaps.size())
            opt.icon = QIcon(m_pixmaps[static_cast<std::size_t>(iImage)]);
        pStyle->drawComplexControl(QStyle::CC_ToolButton, &opt, &painter, this);
    }
}

void CToolBarStrip::mouseMoveEvent(QMouseEvent* pEvent)
{
    QPoint point = pEvent->position().toPoint();
    int nHit = HitTest(point);
    if (nHit != m_nHover)
    {
        if (m_nHover >= 0)
            update(GetItemRect(m_nHover));
        m_nHover = nHit;
        if (nHit >= 0)
            update(GetItemRect(nHit));
    }
    if ((BarStyle() & CBRS_FLYBY) != 0)
        m_flyBy.OnMouseMove(CommandAt(point));
    QWidget::mouseMoveEvent(pEvent);
}

void CToolBarStrip::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
    {
        QWidget::mousePressEvent(pEvent);
        return;
    }
    QPoint point = pEvent->position().toPoint();
    int nHit = HitTest(point);
    if ((BarStyle() & CBRS_FLYBY) != 0)
        m_flyBy.OnLButtonDown(CommandAt(point));
    if (nHit < 0)
    {
        // Between the buttons the press belongs to the bar (dragging it).
        pEvent->ignore();
        return;
    }
    m_nHover = nHit;
    if ((m_buttons[static_cast<std::size_t>(nHit)].nStyle & TBBS_DISABLED) == 0)
        m_nPressed = nHit;
    update(GetItemRect(nHit));
    pEvent->accept();
}

void CToolBarStrip::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
    {
        QWidget::mouseReleaseEvent(pEvent);
        return;
    }
    QPoint point = pEvent->position().toPoint();
    int nHit = HitTest(point);
    if ((BarStyle() & CBRS_FLYBY) != 0)
        m_flyBy.OnLButtonUp(CommandAt(point));
    int nPressed = m_nPressed;
    m_nPressed = -1;
    if (nPressed >= 0)
        update(GetItemRect(nPressed));
    if (nPressed >= 0 && nPressed == nHit)
        Click(nPressed);
}

void CToolBarStrip::Click(int nIndex)
{
    CFrameWnd* pFrame = m_pBar != nullptr ? m_pBar->GetDockingFrame() : nullptr;
    if (pFrame == nullptr)
        return;
    UINT nID = m_buttons[static_cast<std::size_t>(nIndex)].nID;
    // The button's state is brought up to date first; a command that has
    // become disabled is dropped.
    QPointer<CToolBarStrip> pThis(this);
    m_pBar->OnUpdateCmdUI(pFrame, AfxAutoDisable::Yes);
    if (pThis.isNull() || (m_buttons[static_cast<std::size_t>(nIndex)].nStyle &
                           (TBBS_DISABLED | TBBS_SEPARATOR)) != 0)
        return;
    pFrame->SendMessage(WM_COMMAND, nID, 0);
}

void CToolBarStrip::Detach()
{
    m_pBar = nullptr;
    m_flyBy.Detach();
}

UINT CToolBarStrip::BarStyle() const
{
    return m_pBar != nullptr ? m_pBar->GetBarStyle() : 0;
}

void CToolBarStrip::leaveEvent(QEvent* pEvent)
{
    if (m_nHover >= 0)
        update(GetItemRect(m_nHover));
    m_nHover = -1;
    m_flyBy.OnLeave();
    QWidget::leaveEvent(pEvent);
}

void CToolBarStrip::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::PaletteChange || pEvent->type() == QEvent::StyleChange)
        MakePixmaps();
    QWidget::changeEvent(pEvent);
}
