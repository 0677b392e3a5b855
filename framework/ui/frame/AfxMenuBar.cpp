#include "framework/ui/frame/AfxMenuBar.h"

#include "framework/ui/base/AfxQt.h"
#include "framework/ui/frame/CFrameWnd.h"
#include "framework/ui/frame/CMenuKeyGuard.h"
#include "framework/ui/frame/CMenuStyle.h"
#include "framework/ui/window/CWndImpl.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>

namespace
{

// The Qt menu of a menu model: brought up to date each time it is about to
// open, after the frame has updated the model's items.
void UpdatePopup(CFrameWnd& frame, QMenu* pQMenu, CMenu* pMenu, UINT nIndex);

// A command item's text as its Qt action takes it: the text before the tab,
// and the key after it as the action's shortcut, which the menu shows in its
// key column and assistive technologies read as the item's key binding (the
// item's name is then its text alone). Where Qt would name the key otherwise
// (a translation of Qt that says "Strg" for "Ctrl"), the text stays whole, so
// that the menu shows what the menu resource says.
struct ItemText
{
    QString strText;
    QKeySequence key;
};

ItemText SplitItemText(const std::string& strText)
{
    const QString strWhole = AfxToQString(strText);
    const qsizetype nTab = strWhole.indexOf(QLatin1Char('\t'));
    if (nTab < 0)
        return {strWhole, {}};
    const QString strKey = strWhole.mid(nTab + 1);
    const QKeySequence key = QKeySequence::fromString(strKey, QKeySequence::PortableText);
    if (key.count() != 1 || key[0].key() == Qt::Key_unknown)
        return {strWhole, {}};
    if (key.toString(QKeySequence::NativeText) != strKey)
        return {strWhole, key};
    return {strWhole.left(nTab), key};
}

// A pop-up announces the items that the pointer highlights, but not a
// separator under the pointer, which highlights nothing and has no prompt.
class CSeparatorWatcher : public QObject
{
public:
    CSeparatorWatcher(QMenu* pQMenu, CFrameWnd& frame, CMenu* pMenu)
        : QObject(pQMenu), m_pQMenu(pQMenu), m_pFrame(&frame), m_pFrameAlive(AfxGetReceiver(frame)),
          m_pMenu(pMenu)
    {
        pQMenu->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pObject == m_pQMenu && pEvent->type() == QEvent::MouseMove)
        {
            auto* pMouse = static_cast<QMouseEvent*>(pEvent);
            QAction* pAction = m_pQMenu->actionAt(pMouse->position().toPoint());
            if (pAction != nullptr && pAction->isSeparator() && m_pFrameAlive != nullptr)
                m_pFrame->OnMenuSelect(0, MF_SEPARATOR, m_pMenu);
        }
        return QObject::eventFilter(pObject, pEvent);
    }

private:
    QMenu* m_pQMenu;
    CFrameWnd* m_pFrame;
    QPointer<QObject> m_pFrameAlive; // null once the frame's window is gone
    CMenu* m_pMenu;
};

void ConnectPopup(CFrameWnd& frame, QMenu* pQMenu, CMenu* pMenu, UINT nIndex, bool bTopLevel)
{
    QPointer<QMenu> pGuard(pQMenu);
    CFrameWnd* pFrame = &frame;
    QObject::connect(pQMenu, &QMenu::aboutToShow, AfxGetReceiver(frame),
                     [pFrame, pGuard, pMenu, nIndex, bTopLevel]()
                     {
                         if (pGuard == nullptr)
                             return;
                         // The highlighted title of a pop-up has no prompt.
                         if (bTopLevel)
                             pFrame->OnMenuSelect(nIndex, MF_POPUP, pMenu);
                         UpdatePopup(*pFrame, pGuard, pMenu, nIndex);
                     });
    if (bTopLevel)
    {
        QObject::connect(pQMenu, &QMenu::aboutToHide, AfxGetReceiver(frame),
                         [pFrame]() { pFrame->OnExitMenuLoop(false); });
    }
    new CSeparatorWatcher(pQMenu, frame, pMenu);
    if (QMainWindow* pMain = AfxGetMainWindow(frame))
        pQMenu->installEventFilter(CMenuKeyGuard::Of(*pMain->menuBar()));
    QObject::connect(pQMenu, &QMenu::hovered, AfxGetReceiver(frame),
                     [pFrame, pMenu](QAction* pAction)
                     {
                         if (pAction->menu() != nullptr)
                             pFrame->OnMenuSelect(0, MF_POPUP, pMenu);
                         else if (pAction->isSeparator())
                             pFrame->OnMenuSelect(0, MF_SEPARATOR, pMenu);
                         else
                             pFrame->OnMenuSelect(pAction->data().toUInt(), 0, pMenu);
                     });
}

// A command item's grayed and checked states on its Qt action.
void ApplyItemState(QAction* pAction, const CMenu::Item& item)
{
    pAction->setEnabled((item.nFlags & (MF_GRAYED | MF_DISABLED)) == 0);
    const bool bChecked = (item.nFlags & MF_CHECKED) != 0;
    pAction->setCheckable(bChecked);
    pAction->setChecked(bChecked);
}

// Fills a Qt menu or the menu bar (TQtMenu) with the items of a menu model.
// The bar's titles (bMenuBar) differ from a pop-up's items in what their
// update handlers reach: no handler runs for a title, so it keeps its whole
// text and the state it was made with, and a title's pop-up is filled at once,
// so that its mnemonics and keys exist before it opens; a pop-up within a
// pop-up is filled when it opens.
template <class TQtMenu>
void FillItems(CFrameWnd& frame, TQtMenu* pQMenu, CMenu* pMenu, QStyle* pPopupStyle, bool bMenuBar)
{
    pQMenu->clear();
    CFrameWnd* pFrame = &frame;
    for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i)
    {
        const CMenu::Item& item = pMenu->GetItem(static_cast<int>(i));
        if ((item.nFlags & MF_SEPARATOR) != 0)
        {
            pQMenu->addSeparator();
            continue;
        }
        if (item.pPopup != nullptr)
        {
            QMenu* pSub = pQMenu->addMenu(AfxToQString(item.strText));
            pSub->setStyle(pPopupStyle);
            if (!bMenuBar)
                pSub->setEnabled((item.nFlags & (MF_GRAYED | MF_DISABLED)) == 0);
            ConnectPopup(frame, pSub, item.pPopup.get(), i, bMenuBar);
            if (bMenuBar)
                FillItems(frame, pSub, item.pPopup.get(), pPopupStyle, false);
            continue;
        }
        QAction* pAction = nullptr;
        if (bMenuBar)
            pAction = pQMenu->addAction(AfxToQString(item.strText));
        else
        {
            const ItemText text = SplitItemText(item.strText);
            pAction = pQMenu->addAction(text.strText);
            if (!text.key.isEmpty())
            {
                pAction->setShortcut(text.key);
                pAction->setShortcutContext(Qt::WidgetShortcut);
            }
            pAction->setData(item.nID);
            ApplyItemState(pAction, item);
        }
        UINT nID = item.nID;
        // The command arrives after the menu has closed, as a menu choice does.
        QObject::connect(pAction, &QAction::triggered, AfxGetReceiver(frame),
                         [pFrame, nID]() { pFrame->PostMessage(WM_COMMAND, nID); });
    }
}

void FillMenu(CFrameWnd& frame, QMenu* pQMenu, CMenu* pMenu)
{
    FillItems(frame, pQMenu, pMenu, pQMenu->style(), false);
}

// Brings the Qt items of a closed pop-up to the model's states in place; false
// when the model's items differ from the Qt ones (the recent files changed).
bool SyncMenuStates(QMenu* pQMenu, CMenu* pMenu)
{
    const QList<QAction*> actions = pQMenu->actions();
    if (actions.size() != static_cast<qsizetype>(pMenu->GetMenuItemCount()))
        return false;
    for (qsizetype i = 0; i < actions.size(); ++i)
    {
        const CMenu::Item& item = pMenu->GetItem(static_cast<int>(i));
        QAction* pAction = actions[i];
        const bool bSeparator = (item.nFlags & MF_SEPARATOR) != 0;
        if (pAction->isSeparator() != bSeparator ||
            (pAction->menu() != nullptr) != (item.pPopup != nullptr))
            return false;
        if (bSeparator)
            continue;
        if (item.pPopup != nullptr)
        {
            pAction->setEnabled((item.nFlags & (MF_GRAYED | MF_DISABLED)) == 0);
            continue;
        }
        const ItemText text = SplitItemText(item.strText);
        if (pAction->data().toUInt() != item.nID || pAction->text() != text.strText ||
            pAction->shortcut() != text.key)
            return false;
        ApplyItemState(pAction, item);
    }
    return true;
}

void UpdatePopup(CFrameWnd& frame, QMenu* pQMenu, CMenu* pMenu, UINT nIndex)
{
    frame.OnInitMenuPopup(pMenu, nIndex, false);
    // Items that are still the model's keep their actions, so that Qt need
    // not lay the pop-up out again.
    if (!SyncMenuStates(pQMenu, pMenu))
        FillMenu(frame, pQMenu, pMenu);
}

} // namespace

void AfxRefreshMenuBar(CFrameWnd& frame)
{
    QMainWindow* pMain = AfxGetMainWindow(frame);
    CMenu* pMenu = frame.GetMenu();
    if (pMain == nullptr || pMenu == nullptr)
        return;
    const QList<QAction*> titles = pMain->menuBar()->actions();
    for (UINT i = 0; i < pMenu->GetMenuItemCount() && i < static_cast<UINT>(titles.size()); ++i)
    {
        CMenu* pPopup = pMenu->GetSubMenu(static_cast<int>(i));
        QMenu* pQMenu = titles[static_cast<qsizetype>(i)]->menu();
        // An open pop-up was brought up to date when it opened.
        if (pPopup == nullptr || pQMenu == nullptr || pQMenu->isVisible())
            continue;
        UpdatePopup(frame, pQMenu, pPopup, i);
    }
}

void AfxBuildMenuBar(CFrameWnd& frame)
{
    QMainWindow* pMain = AfxGetMainWindow(frame);
    CMenu* pMenu = frame.GetMenu();
    if (pMain == nullptr || pMenu == nullptr)
        return;
    QMenuBar* pBar = pMain->menuBar();
    pMain->installEventFilter(CMenuKeyGuard::Of(*pBar));
    // The pop-ups highlight grayed items too; one style serves them all.
    const QString strStyleName = QStringLiteral("MenuStyle");
    auto* pStyle = pBar->findChild<QProxyStyle*>(strStyleName, Qt::FindDirectChildrenOnly);
    if (pStyle == nullptr)
    {
        pStyle = new CMenuStyle;
        pStyle->setObjectName(strStyleName);
        pStyle->setParent(pBar);
    }
    FillItems(frame, pBar, pMenu, pStyle, true);
}
