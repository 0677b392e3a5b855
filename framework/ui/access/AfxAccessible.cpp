/*
 * Tells Qt which accessible interface to build for each of the framework's own widgets, and works
 * out the names they report. FrameworkInterface is the factory that AfxInstallAccessibility
 * registers; Qt calls it with a class name and an object, and it answers with a tool bar
 * interface, a window interface with a role, or null. The window interfaces carry a lambda that
 * runs when a name is asked for, not when the interface is built. Bar names come from the frame's
 * menu through AfxGetBarName, which cleans the text with AfxStripMnemonic.
 */
#include "framework/ui/access/AfxAccessible.h"

#include "framework/core/AfxMsg.h"
#include "framework/core/CMenu.h"
#include "framework/doc/CDocument.h"
#include "framework/ui/access/CAccessibleToolBar.h"
#include "framework/ui/access/CAccessibleWindow.h"
#include "framework/ui/bars/CStatusBar.h"
#include "framework/ui/bars/CToolBar.h"
#include "framework/ui/bars/CToolBarStrip.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/frame/CControlBar.h"
#include "framework/ui/frame/CFrameWnd.h"
#include "framework/ui/frame/CMiniDockFrameWnd.h"
#include "framework/ui/frame/CView.h"

#include <QAccessible>
#include <QWidget>

namespace
{

// The framework window whose own widget pWidget is, if any.
template <class TWnd> TWnd* WindowOf(const QWidget* pWidget)
{
    CWnd* pWnd = AfxWndFromWidget(pWidget);
    // A window counts only when pWidget is its own widget, so a widget inside a window does not
    // take on that window's role or name.
    if (pWnd == nullptr || AfxGetWidget(*pWnd) != pWidget)
        return nullptr;
    return dynamic_cast<TWnd*>(pWnd);
}

QString BarName(const QWidget* pWidget)
{
    const CControlBar* pBar = WindowOf<CControlBar>(pWidget);
    return pBar != nullptr ? AfxToQString(AfxGetBarName(*pBar)) : QString();
}

// The windows are looked up from their widgets each time: a window may go
// before its widget does.
QAccessibleInterface* FrameworkInterface(const QString& strKey, QObject* pObject)
{
    auto* pWidget = qobject_cast<QWidget*>(pObject);
    // Qt asks once for each class of the object's ancestry; the first answers.
    if (pWidget == nullptr || strKey != QLatin1String(pObject->metaObject()->className()))
        return nullptr;
    // The strip is recognised by its widget class; the cases below go by the window behind the
    // widget.
    if (auto* pStrip = dynamic_cast<CToolBarStrip*>(pWidget))
        return new CAccessibleToolBar(pStrip);
    if (WindowOf<CView>(pWidget) != nullptr)
    {
        return new CAccessibleWindow(
            pWidget, QAccessible::Canvas,
            [pWidget]
            {
                CView* pView = WindowOf<CView>(pWidget);
                CDocument* pDoc = pView != nullptr ? pView->GetDocument() : nullptr;
                return pDoc != nullptr ? AfxToQString(pDoc->GetTitle()) : QString();
            });
    }
    if (WindowOf<CToolBar>(pWidget) != nullptr)
        return new CAccessibleWindow(pWidget, QAccessible::ToolBar,
                                     [pWidget] { return BarName(pWidget); });
    if (WindowOf<CStatusBar>(pWidget) != nullptr)
        return new CAccessibleWindow(pWidget, QAccessible::StatusBar,
                                     [pWidget] { return BarName(pWidget); });
    if (WindowOf<CMiniDockFrameWnd>(pWidget) != nullptr)
    {
        // The caption is the bar's window text, which is empty; the small
        // frame is known by the bar it holds.
        return new CAccessibleWindow(pWidget, QAccessible::Window,
                                     [pWidget]
                                     {
                                         auto* pFrame = WindowOf<CMiniDockFrameWnd>(pWidget);
                                         if (pFrame == nullptr)
                                             return QString();
                                         if (!pFrame->GetCaption().empty())
                                             return AfxToQString(pFrame->GetCaption());
                                         CControlBar* pBar = pFrame->GetBar();
                                         return pBar != nullptr ? AfxToQString(AfxGetBarName(*pBar))
                                                                : QString();
                                     });
    }
    // Null passes the question on: Qt tries its other factories, then the next class up.
    return nullptr;
}

} // namespace

void AfxInstallAccessibility()
{
    // The factory installed last is asked first, before Qt's own.
    QAccessible::installFactory(&FrameworkInterface);
}

std::string AfxStripMnemonic(const std::string& strText)
{
    std::string strName = strText.substr(0, strText.find('\t'));
    // A mnemonic of its own in parentheses at the end, "(&T)", goes whole.
    const std::size_t nOpen = strName.rfind("(&");
    // The mark must be the last four characters: in "Bars(&T)" nOpen is 4 and the size 8, so
    // "Bars" is left. With text after the bracket, only the ampersand goes, in the loop below.
    if (nOpen != std::string::npos && nOpen + 4 == strName.size() && strName.back() == ')')
        strName.erase(nOpen);
    std::string strResult;
    for (std::size_t i = 0; i < strName.size(); ++i)
    {
        if (strName[i] == '&')
        {
            // A doubled mark stands for one literal ampersand: "A && B" becomes "A & B". A single
            // one, even at the very end, is dropped.
            if (i + 1 < strName.size() && strName[i + 1] == '&')
                strResult += '&';
            else
                continue;
            ++i;
            continue;
        }
        strResult += strName[i];
    }
    // Cutting "(&T)" from "Bars (&T)" leaves a space at the end.
    while (!strResult.empty() && strResult.back() == ' ')
        strResult.pop_back();
    return strResult;
}

std::string AfxGetBarName(const CControlBar& bar)
{
    // The parent frame is only a fallback for a bar without a docking frame; with no frame, menu
    // or identifier the name is empty.
    CFrameWnd* pFrame = bar.GetDockingFrame();
    if (pFrame == nullptr)
        pFrame = bar.GetParentFrame();
    CMenu* pMenu = pFrame != nullptr ? pFrame->GetMenu() : nullptr;
    if (pMenu == nullptr || bar.GetDlgCtrlID() == 0)
        return {};
    return AfxStripMnemonic(pMenu->GetMenuString(bar.GetDlgCtrlID(), MF_BYCOMMAND));
}
