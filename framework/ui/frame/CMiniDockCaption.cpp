/*
 * Paints the caption strip and turns mouse input on it into calls on the small frame. Left-button
 * presses, moves and releases go to m_drag in screen coordinates, while a double click cancels
 * that drag and docks the bar. A right click builds a Qt menu from the frame's menu model and
 * hands the chosen ID to OnSysCommand. The text is a plain public field, so whoever sets it must
 * also ask for a repaint.
 */
#include "framework/ui/frame/CMiniDockCaption.h"

#include "framework/ui/base/AfxQt.h"
#include "framework/ui/frame/CMiniDockFrameWnd.h"
#include "framework/ui/window/CWndImpl.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

CMiniDockCaption::CMiniDockCaption(CMiniDockFrameWnd& wnd, QWidget* pParent)
    : QWidget(pParent), m_wnd(wnd), m_drag(wnd)
{
    // The height follows the font but is at least 16. A font height of 15 gives 19, hence a button
    // 17 pixels square with a 13-pixel icon.
    int cy = std::max(fontMetrics().height() + 4, 16);
    setFixedHeight(cy);
    m_pClose = new QToolButton(this);
    m_pClose->setAutoRaise(true);
    m_pClose->setFocusPolicy(Qt::NoFocus);
    m_pClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_pClose->setIconSize(QSize(cy - 6, cy - 6));
    m_pClose->setFixedSize(cy - 2, cy - 2);
    // The receiver is the connection's context object: Qt drops the connection when it is
    // destroyed.
    QObject::connect(m_pClose, &QToolButton::clicked, AfxGetReceiver(m_wnd),
                     [this] { m_wnd.OnHideBar(); });
}

void CMiniDockCaption::resizeEvent(QResizeEvent*)
{
    m_pClose->move(width() - m_pClose->width() - 1, (height() - m_pClose->height()) / 2);
}

void CMiniDockCaption::paintEvent(QPaintEvent*)
{
    // The caption looks active while the main frame is: the small frame
    // never takes the focus itself.
    QPainter painter(this);
    QWidget* pOwner = window()->parentWidget();
    bool bActive = pOwner != nullptr ? pOwner->isActiveWindow() : window()->isActiveWindow();
    painter.fillRect(rect(), palette().color(bActive ? QPalette::Highlight : QPalette::Mid));
    painter.setPen(palette().color(bActive ? QPalette::HighlightedText : QPalette::Text));
    QRect rcText = rect().adjusted(3, 0, -(m_pClose->width() + 3), 0);
    painter.drawText(rcText, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(m_strText, Qt::ElideRight, rcText.width()));
}

void CMiniDockCaption::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
        m_drag.Press(*this, pEvent->globalPosition().toPoint());
}

void CMiniDockCaption::mouseMoveEvent(QMouseEvent* pEvent)
{
    if ((pEvent->buttons() & Qt::LeftButton) != 0)
        m_drag.Move(*this, pEvent->globalPosition().toPoint());
}

void CMiniDockCaption::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
        m_drag.Release(pEvent->globalPosition().toPoint());
}

void CMiniDockCaption::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
    {
        // Another release follows a double click and also reaches m_drag, so the drag is cancelled
        // before the bar docks.
        m_drag.Cancel();
        m_wnd.OnDockBar();
    }
}

void CMiniDockCaption::contextMenuEvent(QContextMenuEvent* pEvent)
{
    QMenu menu(this);
    const CMenu& model = m_wnd.GetSystemMenu();
    for (UINT i = 0; i < model.GetMenuItemCount(); ++i)
    {
        const CMenu::Item& item = model.GetItem(static_cast<int>(i));
        if ((item.nFlags & MF_SEPARATOR) != 0)
        {
            menu.addSeparator();
            continue;
        }
        QAction* pAction = menu.addAction(AfxToQString(item.strText));
        // The command ID travels with the action, so the choice needs no lookup by text or
        // position.
        pAction->setData(item.nID);
        pAction->setEnabled((item.nFlags & MF_GRAYED) == 0);
    }
    // Blocks until the menu closes; null means that it was dismissed without a choice.
    QAction* pChosen = menu.exec(pEvent->globalPos());
    if (pChosen != nullptr)
        m_wnd.OnSysCommand(pChosen->data().toUInt());
}
