/*
 * Describes one tool bar item by its index in the strip, reading the button list anew on each
 * query. The strip is held weakly and its list may shrink, so isValid guards the queries that
 * index the list; IsSeparator and Command index it unchecked and must come after that test.
 * Pressing goes through doAction, which queues a click on the strip instead of running it within
 * the call.
 */
#include "framework/ui/access/CAccessibleToolBarButton.h"

#include "framework/core/AfxMsg.h"
#include "framework/resource/AfxResource.h"
#include "framework/ui/bars/CToolBar.h"
#include "framework/ui/bars/CToolBarStrip.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/frame/CControlBar.h"

#include <QWidget>
#include <QWindow>

#include <string>

CAccessibleToolBarButton::CAccessibleToolBarButton(CToolBarStrip* pStrip, int nIndex)
    : m_pStrip(pStrip), m_nIndex(nIndex)
{
}

// The null test must come first: the pointer clears itself when the strip is destroyed. An index
// left over from a longer list fails the last test.
bool CAccessibleToolBarButton::isValid() const
{
    return m_pStrip != nullptr && m_nIndex >= 0 &&
           m_nIndex < static_cast<int>(m_pStrip->GetButtons().size());
}

QWindow* CAccessibleToolBarButton::window() const
{
    return m_pStrip != nullptr ? m_pStrip->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CAccessibleToolBarButton::parent() const
{
    return QAccessible::queryAccessibleInterface(m_pStrip.data());
}

bool CAccessibleToolBarButton::IsSeparator() const
{
    return (m_pStrip->GetButtons()[static_cast<std::size_t>(m_nIndex)].nStyle & TBBS_SEPARATOR) !=
           0;
}

UINT CAccessibleToolBarButton::Command() const
{
    return m_pStrip->GetButtons()[static_cast<std::size_t>(m_nIndex)].nID;
}

QString CAccessibleToolBarButton::text(QAccessible::Text eText) const
{
    if (!isValid() || IsSeparator())
        return {};
    std::string strText;
    switch (eText)
    {
    case QAccessible::Name:
        AfxLoadToolTipText(Command(), strText);
        break;
    case QAccessible::Description:
        // The prompt: the command's text up to its first line feed.
        if (AfxLoadString(Command(), strText))
            strText = strText.substr(0, strText.find('\n'));
        break;
    default:
        break;
    }
    return AfxToQString(strText);
}

QRect CAccessibleToolBarButton::rect() const
{
    if (!isValid())
        return {};
    const QRect rectItem = m_pStrip->GetItemRect(m_nIndex);
    // An item without a rectangle gives an empty one rather than a point on the screen.
    return rectItem.isEmpty() ? QRect()
                              : QRect(m_pStrip->mapToGlobal(rectItem.topLeft()), rectItem.size());
}

QAccessible::Role CAccessibleToolBarButton::role() const
{
    // An item that is no longer valid reports as a push button, because IsSeparator must not index
    // a list that lacks it.
    return isValid() && IsSeparator() ? QAccessible::Separator : QAccessible::PushButton;
}

QAccessible::State CAccessibleToolBarButton::state() const
{
    QAccessible::State state;
    if (!isValid())
    {
        state.invalid = true;
        return state;
    }
    const UINT nStyle = m_pStrip->GetButtons()[static_cast<std::size_t>(m_nIndex)].nStyle;
    // Set before the return for separators, since being shown or not is the one state a valid
    // separator reports.
    state.invisible = !m_pStrip->isVisible() || m_pStrip->GetItemRect(m_nIndex).isEmpty();
    if (IsSeparator())
        return state;
    state.disabled = (nStyle & TBBS_DISABLED) != 0 || !m_pStrip->isEnabled();
    state.checkable = (nStyle & TBBS_CHECKBOX) != 0;
    state.checked = (nStyle & TBBS_CHECKED) != 0;
    return state;
}

void* CAccessibleToolBarButton::interface_cast(QAccessible::InterfaceType eType)
{
    // The cast matters: the action interface is the second base, and Qt reads the void pointer
    // back as that type, so a plain this would give the wrong address.
    if (eType == QAccessible::ActionInterface && isValid() && !IsSeparator())
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList CAccessibleToolBarButton::actionNames() const
{
    if (!isValid() || IsSeparator() || state().disabled)
        return {};
    return {pressAction()};
}

void CAccessibleToolBarButton::doAction(const QString& strAction)
{
    if (strAction != pressAction() || !isValid() || IsSeparator())
        return;
    // The command runs after the request has been answered, as a click's
    // does, so that a dialog it opens does not hold up the caller.
    const int nIndex = m_nIndex;
    // The strip is also the context object, so Qt drops the queued call if the strip is destroyed
    // first, and the raw pointer is not used then.
    QMetaObject::invokeMethod(
        m_pStrip.data(),
        [pStrip = m_pStrip.data(), nIndex]
        {
            // The bar may have been given other buttons meanwhile.
            if (nIndex < static_cast<int>(pStrip->GetButtons().size()))
                pStrip->Click(nIndex);
        },
        Qt::QueuedConnection);
}
