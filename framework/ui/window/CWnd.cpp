/*
 * Implements a window object on top of a Qt widget: creation, destruction, state, family and
 * invalidation. CreateEx builds the widget, links it to the window in a table keyed by widget
 * address, and only then sends WM_CREATE. DestroyWindow sends WM_DESTROY, takes the children down,
 * cuts the link and ends in PostNcDestroy. Parent and child lookups walk Qt's widget tree and
 * consult the table, so widgets without a window are passed over. Invalid areas of a CWndWidget
 * are gathered in client coordinates until its paint takes them.
 */
#include "framework/ui/window/CWnd.h"

#include "framework/app/CWinApp.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/window/CWndBackLink.h"
#include "framework/ui/window/CWndImpl.h"
#include "framework/ui/window/CWndWidget.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QThread>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace
{

// The window of each widget that has one. An entry goes when its window lets
// go of the widget or when the widget is destroyed, so a later widget at the
// same address never finds a window that was not its own.
struct WindowLink
{
    CWnd* pWnd = nullptr;
    QMetaObject::Connection destroyed;
};

// A function-local static is built on first use, whatever order the statics of other files are
// initialised in.
QHash<const QWidget*, WindowLink>& TheWindowLinks()
{
    static QHash<const QWidget*, WindowLink> links;
    return links;
}

void LinkWidget(QWidget* pWidget, CWnd* pWnd)
{
    // operator[] adds an empty entry for a new widget. For one already linked only the window
    // changes and the existing connection stays, so an entry never has two.
    WindowLink& link = TheWindowLinks()[pWidget];
    link.pWnd = pWnd;
    if (!link.destroyed)
        link.destroyed = QObject::connect(pWidget, &QObject::destroyed, pWidget,
                                          [pWidget]() { TheWindowLinks().remove(pWidget); });
}

void UnlinkWidget(QWidget* pWidget)
{
    auto it = TheWindowLinks().find(pWidget);
    if (it == TheWindowLinks().end())
        return;
    // The connection goes with the entry: left in place, it would be joined by a second one when
    // the same widget is linked again.
    QObject::disconnect(it->destroyed);
    TheWindowLinks().erase(it);
}

// Appends the windows whose nearest window ancestor is pWidget's: the walk
// goes down each branch only as far as the first widget with a window.
void CollectChildWindows(const QWidget* pWidget, std::vector<CWnd*>& children)
{
    for (QObject* pObject : pWidget->children())
    {
        // children() also lists objects that are not widgets, such as layouts, for which the
        // static_cast below would be invalid.
        if (!pObject->isWidgetType())
            continue;
        auto* pChild = static_cast<QWidget*>(pObject);
        // If window A holds a plain widget that holds window B, B is reported as A's child, but
        // windows inside B are not.
        if (CWnd* pWnd = AfxWndFromWidget(pChild))
            children.push_back(pWnd);
        else
            CollectChildWindows(pChild, children);
    }
}

// Cuts both directions, the table entry and the widget's own back link, so that a widget awaiting
// its deferred deletion no longer leads to the window.
void DetachWidget(QWidget* pWidget)
{
    if (pWidget == nullptr)
        return;
    UnlinkWidget(pWidget);
    if (auto* pBackLink = dynamic_cast<CWndBackLink*>(pWidget))
        pBackLink->Detach();
}

void DisposeWidget(QWidget* pWidget)
{
    if (pWidget == nullptr)
        return;
    // A top-level widget would otherwise stay on the screen until the event loop carries out the
    // deferred deletion.
    if (pWidget->isWindow())
        pWidget->hide();
    // The widget may be inside one of its own event handlers right now.
    if (QCoreApplication::instance() != nullptr)
        pWidget->deleteLater();
    else
        delete pWidget;
}

} // namespace

// Construction

CWnd::CWnd() : m_pImpl(std::make_unique<Impl>()) {}

// Does not go through DestroyWindow: no WM_DESTROY is sent, PostNcDestroy is not called and no
// quit is posted.
CWnd::~CWnd()
{
    // Goes first, so that connections using it as context are broken before the widget's teardown
    // can emit signals.
    m_pImpl->m_pReceiver.reset();
    QWidget* pWidget = m_pImpl->m_pWidget;
    m_pImpl->m_pWidget = nullptr;
    DetachWidget(pWidget);
    DisposeWidget(pWidget);
    if (CWinApp* pApp = AfxGetApp(); pApp != nullptr && pApp->m_pMainWnd == this)
        pApp->m_pMainWnd = nullptr;
}

// The base accepts the record unchanged; an override returning false stops CreateEx before a
// widget exists.
bool CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    (void)cs;
    return true;
}

// Makes a child window whatever dwStyle says: WS_CHILD is added, which also makes CreateEx keep
// nID.
bool CWnd::Create(const char* lpszClassName, const char* lpszWindowName, UINT dwStyle,
                  const CRect& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                    pContext);
}

bool CWnd::CreateEx(UINT dwExStyle, const char* lpszClassName, const char* lpszWindowName,
                    UINT dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID, void* lpParam)
{
    CREATESTRUCT cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName != nullptr ? lpszClassName : "";
    cs.lpszName = lpszWindowName != nullptr ? lpszWindowName : "";
    cs.style = dwStyle;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.Width();
    cs.cy = rect.Height();
    cs.nID = nID;
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs))
    {
        // An override may delete this object here, so no member is used afterwards.
        PostNcDestroy();
        return false;
    }

    // From here on styles, identifier, title and geometry come from cs, since PreCreateWindow may
    // have rewritten them.
    Impl& impl = *m_pImpl;
    impl.m_dwStyle = cs.style;
    impl.m_dwExStyle = cs.dwExStyle;
    impl.m_nID = (cs.style & WS_CHILD) != 0 ? cs.nID : 0;
    // The framework's classes, and ours for plain windows, take double clicks
    // and redraw completely when their size changes.
    impl.m_nClassStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;

    QWidget* pParentWidget = pParentWnd != nullptr ? AfxGetWidget(*pParentWnd) : nullptr;
    QWidget* pWidget = CreateWidget(cs, pParentWidget);
    // Linking precedes OnWidgetCreated and WM_CREATE, so that their code can already find this
    // window from its widget and from its parent.
    LinkWidget(pWidget, this);
    impl.m_pWidget = pWidget;
    if (!cs.lpszName.empty())
        pWidget->setWindowTitle(AfxToQString(cs.lpszName));
    if ((cs.style & WS_DISABLED) != 0)
        pWidget->setEnabled(false);
    // On a new object the noted size is an invalid QSize, so this finds a change and marks the
    // whole client area for erasing and painting.
    if (auto* pOwn = dynamic_cast<CWndWidget*>(pWidget))
        impl.SyncClientSize(pOwn->contentsRect().size());
    OnWidgetCreated();

    // lParam points to the local cs, so a handler may use the record only during the call.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1)
    {
        DestroyWindow();
        return false;
    }
    // Shown only once WM_CREATE has succeeded; the widget is tested again because the handler may
    // have destroyed it.
    if ((cs.style & WS_VISIBLE) != 0 && m_pImpl->m_pWidget != nullptr)
        m_pImpl->m_pWidget->show();
    return true;
}

QWidget* CWnd::CreateWidget(const CREATESTRUCT& cs, QWidget* pParentWidget)
{
    auto* pOwn = new CWndWidget(this, pParentWidget);
    // Qt embeds a widget in its parent by default. The flag makes it a top-level window that its
    // parent still owns.
    if ((cs.style & WS_CHILD) == 0)
        pOwn->setWindowFlag(Qt::Window, true);
    if ((cs.dwExStyle & WS_EX_CLIENTEDGE) != 0)
    {
        pOwn->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        pOwn->setLineWidth(2);
    }
    // Negative sizes become 0: a rectangle with left 10 and right 4 gives cx -6 and a width of 0.
    pOwn->setGeometry(cs.x, cs.y, std::max(cs.cx, 0), std::max(cs.cy, 0));
    return pOwn;
}

void CWnd::OnWidgetCreated() {}

bool CWnd::DestroyWindow()
{
    Impl& impl = *m_pImpl;
    // The flag makes a nested call, such as one from a WM_DESTROY handler, return false instead of
    // starting the teardown again.
    if (impl.m_pWidget == nullptr || impl.m_bDestroying)
        return false;
    impl.m_bDestroying = true;

    SendMessage(WM_DESTROY);
    // The children go while this widget still exists, since deleting it would delete their widgets
    // without their windows being sent WM_DESTROY.
    for (CWnd* pChild : GetChildren())
        pChild->DestroyWindow();

    if (CWinApp* pApp = AfxGetApp(); pApp != nullptr && pApp->m_pMainWnd == this)
    {
        pApp->m_pMainWnd = nullptr;
        AfxPostQuitMessage(0);
    }
    QWidget* pWidget = impl.m_pWidget;
    // Cleared before the widget is let go, so IsWindow already answers false during the rest of
    // the teardown.
    impl.m_pWidget = nullptr;
    // The old widgets' connections end here; a new window makes its own.
    impl.m_pReceiver = std::make_unique<QObject>();
    DetachWidget(pWidget);
    DisposeWidget(pWidget);
    // Reset before PostNcDestroy, because an override may delete this object there; after that
    // call no member is touched.
    impl.m_bDestroying = false;
    PostNcDestroy();
    return true;
}

bool CWnd::IsWindow() const
{
    return m_pImpl->m_pWidget != nullptr;
}

void CWnd::PostNcDestroy() {}

// State

bool CWnd::ShowWindow(int nCmdShow)
{
    QWidget* pWidget = m_pImpl->m_pWidget;
    if (pWidget == nullptr)
        return false;
    // isHidden tells the widget's own state, not its ancestors': a child shown inside a hidden
    // parent counts as visible here, while IsWindowVisible answers false.
    bool bWasVisible = !pWidget->isHidden();
    // A child is only shown or hidden: every command but SW_HIDE shows it, so SW_MINIMIZE does not
    // minimise it.
    if (!pWidget->isWindow())
    {
        pWidget->setVisible(nCmdShow != SW_HIDE);
        return bWasVisible;
    }
    bool bNoActivate =
        nCmdShow == SW_SHOWNOACTIVATE || nCmdShow == SW_SHOWNA || nCmdShow == SW_SHOWMINNOACTIVE;
    pWidget->setAttribute(Qt::WA_ShowWithoutActivating, bNoActivate);
    switch (nCmdShow)
    {
    case SW_HIDE:
        pWidget->hide();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        pWidget->showNormal();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        pWidget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        pWidget->showMaximized();
        break;
    default: // SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE: as it is
        pWidget->show();
        break;
    }
    // Qt reads the attribute while showing, so it is cleared only now; left set, it would keep a
    // later show from activating the window.
    pWidget->setAttribute(Qt::WA_ShowWithoutActivating, false);
    return bWasVisible;
}

void CWnd::UpdateWindow()
{
    QWidget* pWidget = m_pImpl->m_pWidget;
    if (pWidget == nullptr || !pWidget->isVisible())
        return;
    // A window that paints itself paints its invalid area, now.
    if (auto* pOwn = dynamic_cast<CWndWidget*>(pWidget))
    {
        // The region is in client coordinates and repaint takes widget coordinates: with a client
        // origin of (2, 2), client point (5, 5) is repainted at (7, 7). An empty region paints
        // nothing.
        if (!m_pImpl->m_rgnInvalid.isEmpty())
            pOwn->repaint(m_pImpl->m_rgnInvalid.translated(pOwn->ClientOrigin()));
        return;
    }
    pWidget->repaint();
}

bool CWnd::IsWindowVisible() const
{
    QWidget* pWidget = m_pImpl->m_pWidget;
    return pWidget != nullptr && pWidget->isVisible();
}

void CWnd::BringWindowToTop()
{
    QWidget* pWidget = m_pImpl->m_pWidget;
    if (pWidget == nullptr)
        return;
    // Raises the top-level window that holds this one, not a child among its siblings.
    QWidget* pWindow = pWidget->window();
    pWindow->raise();
    if (pWindow->isVisible())
        pWindow->activateWindow();
}

bool CWnd::IsIconic() const
{
    QWidget* pWidget = m_pImpl->m_pWidget;
    return pWidget != nullptr && pWidget->isWindow() && pWidget->isMinimized();
}

void CWnd::SetWindowText(const std::string& strText)
{
    if (QWidget* pWidget = m_pImpl->m_pWidget)
        pWidget->setWindowTitle(AfxToQString(strText));
}

std::string CWnd::GetWindowText() const
{
    if (QWidget* pWidget = m_pImpl->m_pWidget)
        return AfxFromQString(pWidget->windowTitle());
    return {};
}

UINT CWnd::GetStyle() const
{
    // These four bits come from the widget's present state, as the stored style does not follow a
    // user's minimising or a later setEnabled. Without a widget they are clear.
    UINT dwStyle = m_pImpl->m_dwStyle & ~(WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE);
    if (QWidget* pWidget = m_pImpl->m_pWidget)
    {
        if (!pWidget->isHidden())
            dwStyle |= WS_VISIBLE;
        if (!pWidget->isEnabled())
            dwStyle |= WS_DISABLED;
        if (pWidget->isWindow() && pWidget->isMinimized())
            dwStyle |= WS_MINIMIZE;
        if (pWidget->isWindow() && pWidget->isMaximized())
            dwStyle |= WS_MAXIMIZE;
    }
    return dwStyle;
}

UINT CWnd::GetExStyle() const
{
    return m_pImpl->m_dwExStyle;
}

bool CWnd::ModifyStyle(UINT dwRemove, UINT dwAdd)
{
    UINT dwOld = m_pImpl->m_dwStyle;
    // Removal comes before addition, so a stored bit named in both masks ends up set: 0x5 with
    // remove 0x1 and add 0x3 gives 0x7.
    m_pImpl->m_dwStyle = (dwOld & ~dwRemove) | dwAdd;
    if (QWidget* pWidget = m_pImpl->m_pWidget)
    {
        if ((dwRemove & WS_VISIBLE) != 0)
            pWidget->hide();
        else if ((dwAdd & WS_VISIBLE) != 0)
            pWidget->show();
    }
    // Tells whether the stored bits changed, not whether the widget did.
    return dwOld != m_pImpl->m_dwStyle;
}

bool CWnd::ModifyStyleEx(UINT dwRemove, UINT dwAdd)
{
    UINT dwOld = m_pImpl->m_dwExStyle;
    m_pImpl->m_dwExStyle = (dwOld & ~dwRemove) | dwAdd;
    if (auto* pOwn = dynamic_cast<CWndWidget*>(m_pImpl->m_pWidget.data()))
    {
        if ((m_pImpl->m_dwExStyle & WS_EX_CLIENTEDGE) != 0)
        {
            pOwn->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
            pOwn->setLineWidth(2);
        }
        else
            pOwn->setFrameStyle(QFrame::NoFrame);
    }
    return dwOld != m_pImpl->m_dwExStyle;
}

// Family

CWnd* CWnd::GetParent() const
{
    QWidget* pWidget = m_pImpl->m_pWidget;
    if (pWidget == nullptr)
        return nullptr;
    // The walk does not stop at a top-level widget, so a pop-up made with a parent widget reports
    // the window that owns it.
    for (QWidget* p = pWidget->parentWidget(); p != nullptr; p = p->parentWidget())
    {
        if (CWnd* pWnd = AfxWndFromWidget(p))
            return pWnd;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetParentFrame() const
{
    for (CWnd* p = GetParent(); p != nullptr; p = p->GetParent())
    {
        if (CFrameWnd* pFrame = p->AsFrameWnd())
            return pFrame;
    }
    return nullptr;
}

std::vector<CWnd*> CWnd::GetChildren() const
{
    std::vector<CWnd*> children;
    QWidget* pWidget = m_pImpl->m_pWidget;
    if (pWidget == nullptr)
        return children;
    CollectChildWindows(pWidget, children);
    return children;
}

CWnd* CWnd::GetDlgItem(UINT nID) const
{
    for (CWnd* pChild : GetChildren())
    {
        if (pChild->GetDlgCtrlID() == nID)
            return pChild;
    }
    return nullptr;
}

// Tries all direct children before searching any in depth, so a child with the identifier wins
// over a grandchild under an earlier sibling.
CWnd* CWnd::GetDescendantWindow(UINT nID) const
{
    for (CWnd* pChild : GetChildren())
    {
        if (pChild->GetDlgCtrlID() == nID)
            return pChild;
    }
    for (CWnd* pChild : GetChildren())
    {
        if (CWnd* pFound = pChild->GetDescendantWindow(nID))
            return pFound;
    }
    return nullptr;
}

UINT CWnd::GetDlgCtrlID() const
{
    return m_pImpl->m_nID;
}

CFrameWnd* CWnd::AsFrameWnd()
{
    return nullptr;
}

CWnd* CWnd::GetLastActivePopup()
{
    return this;
}

CMenu* CWnd::GetMenu() const
{
    return nullptr;
}

// Geometry

void CWnd::GetWindowRect(CRect* lpRect) const
{
    QWidget* pWidget = m_pImpl->m_pWidget;
    if (pWidget == nullptr)
    {
        *lpRect = CRect();
        return;
    }
    // This is the origin of the widget itself, so a top-level window's rectangle leaves out the
    // system's title bar and borders. Right and bottom are exclusive: x 20 and width 100 give
    // right 120.
    QPoint ptOrigin = pWidget->mapToGlobal(QPoint(0, 0));
    *lpRect = CRect(ptOrigin.x(), ptOrigin.y(), ptOrigin.x() + pWidget->width(),
                    ptOrigin.y() + pWidget->height());
}

// Painting

void CWnd::Invalidate(bool bErase)
{
    InvalidateRect(nullptr, bErase);
}

void CWnd::InvalidateRect(const CRect* lpRect, bool bErase)
{
    Impl& impl = *m_pImpl;
    auto* pOwn = dynamic_cast<CWndWidget*>(impl.m_pWidget.data());
    if (pOwn == nullptr)
    {
        // Other widgets have no pending regions here; they are asked to redraw completely,
        // whatever lpRect says.
        if (impl.m_pWidget != nullptr)
            impl.m_pWidget->update();
        return;
    }
    impl.SyncClientSize(pOwn->contentsRect().size());
    QRect rcClient(QPoint(0, 0), pOwn->contentsRect().size());
    // CRect's right is exclusive while this QRect constructor takes inclusive corners: left 0 and
    // right 10 become 0 and 9, still 10 pixels wide. A null lpRect means the whole client area.
    QRect rc = lpRect != nullptr ? QRect(QPoint(lpRect->left, lpRect->top),
                                         QPoint(lpRect->right - 1, lpRect->bottom - 1)) &
                                       rcClient
                                 : rcClient;
    if (rc.isEmpty())
        return;
    impl.m_rgnInvalid += rc;
    // With bErase false, erasing that an earlier call asked for stays pending.
    if (bErase)
        impl.m_rgnErase += rc;
    pOwn->update(rc.translated(pOwn->ClientOrigin()));
}

// Free functions

CWnd* AfxGetMainWnd()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->m_pMainWnd : nullptr;
}

void AfxPostQuitMessage(int nExitCode)
{
    // Qt keeps an exit request made with no loop running and ends the next
    // loop at once, which would close the next dialog before it shows.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(nExitCode);
}

QWidget* AfxGetWidget(const CWnd& wnd)
{
    return wnd.GetImpl().m_pWidget;
}

CWnd* AfxWndFromWidget(const QWidget* pWidget)
{
    if (pWidget == nullptr)
        return nullptr;
    // constFind adds nothing, unlike operator[], so asking about an unknown widget leaves the
    // table unchanged.
    auto it = TheWindowLinks().constFind(pWidget);
    return it != TheWindowLinks().cend() ? it->pWnd : nullptr;
}

// Gives wnd an existing widget without sending WM_CREATE or calling OnWidgetCreated. A null
// pWidget only disposes of the current one, and nID 0 keeps the identifier.
void AfxAttachWidget(CWnd& wnd, QWidget* pWidget, UINT nID)
{
    CWnd::Impl& impl = wnd.GetImpl();
    // Attaching the widget already held must not dispose of it; it is only linked again.
    if (impl.m_pWidget != nullptr && impl.m_pWidget != pWidget)
    {
        QWidget* pOld = impl.m_pWidget;
        DetachWidget(pOld);
        DisposeWidget(pOld);
    }
    impl.m_pWidget = pWidget;
    if (nID != 0)
        impl.m_nID = nID;
    if (pWidget != nullptr)
        LinkWidget(pWidget, &wnd);
}
