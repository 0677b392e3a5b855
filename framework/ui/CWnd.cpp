/*
 * Gives windows written in the Win32 message style a life on top of Qt widgets. CWnd holds the
 * state and handlers, while a CWndWidget or CFrameWidget receives Qt events, and a table from
 * widget to window joins the two. An event in a CWndWidget becomes a message that runs through
 * SendMessage, WindowProc and OnWndMsg, then DefWindowProc if nothing handled it. Painting depends
 * on two regions in client coordinates, one invalid and one still to be erased, which
 * InvalidateRect, Uncover and paintEvent fill and BeginPaint empties. A handler may destroy its
 * own window, so code that runs after a dispatch checks its pointers again.
 */
#include "framework/ui/CWnd.h"

#include "framework/app/CWinApp.h"
#include "framework/core/CCmdUI.h"
#include "framework/ui/AfxQt.h"
#include "framework/ui/CFrameWidget.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CQtWndLinks.h"
#include "framework/ui/CWndImpl.h"
#include "framework/ui/CWndWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QHash>
#include <QMainWindow>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWindow>

// The map has no entries, so a message that no derived map takes ends in DefWindowProc, where the
// default behaviour lives.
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
    // Not owned. The link has to be removed before the window object goes, which the destructor,
    // DestroyWindow and AfxAttachWidget do through DetachWidget.
    CWnd* pWnd = nullptr;
    QMetaObject::Connection destroyed;
};

// A local static is built on first use, so the table is ready even when another static object's
// constructor asks for it.
QHash<const QWidget*, WindowLink>& TheWindowLinks()
{
    static QHash<const QWidget*, WindowLink> links;
    return links;
}

void LinkWidget(QWidget* pWidget, CWnd* pWnd)
{
    // operator[] makes an empty entry for a new widget. Linking a widget again replaces the window
    // but keeps the one connection, so the table entry is not removed twice. The lambda uses the
    // pointer only as a key, because the widget part of the object is already gone when destroyed
    // is emitted.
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
    // The connection goes with the entry; otherwise a widget unlinked and linked again would carry
    // two of them.
    QObject::disconnect(it->destroyed);
    TheWindowLinks().erase(it);
}

// Appends the windows whose nearest window ancestor is pWidget's: the walk
// goes down each branch only as far as the first widget with a window.
void CollectChildWindows(const QWidget* pWidget, std::vector<CWnd*>& children)
{
    for (QObject* pObject : pWidget->children())
    {
        // Layouts, timers and other plain objects are children too; the check is what makes the
        // static_cast below valid. Widgets that are top-level windows of their own are not left
        // out.
        if (!pObject->isWidgetType())
            continue;
        auto* pChild = static_cast<QWidget*>(pObject);
        if (CWnd* pWnd = AfxWndFromWidget(pChild))
            children.push_back(pWnd);
        else
            CollectChildWindows(pChild, children);
    }
}

// Documents and the application reach views and frames through these links;
// they are in place before the first window is made.
const bool g_bWndLinksInstalled = (AfxSetWndLinks(&CQtWndLinks::Instance()), true);

// The message being handled, for CWnd::Default; saved and restored around
// every dispatch, so that a window deleted by its handler is never touched.
struct CLastMessage
{
    UINT nMsg = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
// Before the first dispatch this holds WM_NULL, for which DefWindowProc does nothing and returns
// 0.
CLastMessage g_lastMessage;

// The update request that decides whether a command from a menu or a key may
// run: only an update handler that disables it stops it.
class CTestCmdUI : public CCmdUI
{
public:
    void Enable(bool bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = true;
    }
    void SetCheck(int) override {}
    void SetRadio(bool) override {}
    void SetText(const std::string&) override {}

    // Starts as true, so a command without an update handler is allowed to run.
    bool m_bEnabled = true;
};

// Packs the button and key state into the wParam of a mouse message. A left press with Ctrl held
// gives MK_LBUTTON | MK_CONTROL.
UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT nFlags = 0;
    if (buttons & Qt::LeftButton)
        nFlags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        nFlags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        nFlags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        nFlags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        nFlags |= MK_CONTROL;
    return nFlags;
}

// Cuts the tie in both directions: the table forgets the widget, and the framework's own widget
// classes are told to let go of their window. The widget itself lives on until DisposeWidget, and
// may still get events in between.
void DetachWidget(CWnd& wnd, QWidget* pWidget)
{
    if (pWidget == nullptr)
        return;
    UnlinkWidget(pWidget);
    if (auto* pOwn = dynamic_cast<CWndWidget*>(pWidget))
        pOwn->Detach();
    else if (auto* pFrame = dynamic_cast<CFrameWidget*>(pWidget))
        pFrame->Detach();
    (void)wnd;
}

void DisposeWidget(QWidget* pWidget)
{
    if (pWidget == nullptr)
        return;
    // With deleteLater the widget exists until the event loop gets to it, so a top-level window is
    // hidden now to leave the screen at once. Without an application object there is no loop to do
    // the deferred delete, and the widget is deleted directly.
    if (pWidget->isWindow())
        pWidget->hide();
    // The widget may be inside one of its own event handlers right now.
    if (QCoreApplication::instance() != nullptr)
        pWidget->deleteLater();
    else
        delete pWidget;
}

} // namespace

// CWnd::Impl

void CWnd::Impl::SyncClientSize(QSize size)
{
    // An unchanged size must leave the regions alone, since this is called before nearly every use
    // of them. A new size replaces both regions with the whole client area, which drops parts that
    // now lie outside it. No paint is requested here; that is left to the caller or to Qt's own
    // resize handling.
    if (m_sizeClient == size)
        return;
    m_sizeClient = size;
    m_rgnInvalid = QRegion(QRect(QPoint(0, 0), size));
    m_rgnErase = m_rgnInvalid;
}

// Takes a region in client coordinates whose pixels are lost, and marks it both invalid and to be
// erased. The size is brought up to date first, because the clipping below relies on it. Widgets
// that are not a CWndWidget paint themselves and are skipped.
void CWnd::Impl::Uncover(const QRegion& rgn)
{
    auto* pOwn = dynamic_cast<CWndWidget*>(m_pWidget.data());
    if (pOwn == nullptr)
        return;
    SyncClientSize(pOwn->contentsRect().size());
    const QRegion rgnClient = rgn & QRect(QPoint(0, 0), m_sizeClient);
    if (rgnClient.isEmpty())
        return;
    m_rgnInvalid += rgnClient;
    m_rgnErase += rgnClient;
    pOwn->update(rgnClient.translated(pOwn->ClientOrigin()));
}

QColor CWnd::Impl::BackgroundColor() const
{
    if (m_pWidget != nullptr)
        return m_pWidget->palette().color(QPalette::Base);
    return QApplication::palette().color(QPalette::Base);
}

// Construction

CWnd::CWnd() : m_pImpl(std::make_unique<Impl>()) {}

CWnd::~CWnd()
{
    // The receiver goes first, so that connections bound to it can't call into a half-destroyed
    // window. Then m_pWidget is cleared before the widget is detached and disposed of. Unlike
    // DestroyWindow, no WM_DESTROY is sent and PostNcDestroy isn't called.
    m_pImpl->m_pReceiver.reset();
    QWidget* pWidget = m_pImpl->m_pWidget;
    m_pImpl->m_pWidget = nullptr;
    DetachWidget(*this, pWidget);
    DisposeWidget(pWidget);
    if (CWinApp* pApp = AfxGetApp(); pApp != nullptr && pApp->m_pMainWnd == this)
        pApp->m_pMainWnd = nullptr;
}

bool CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    (void)cs;
    return true;
}

bool CWnd::Create(const char* lpszClassName, const char* lpszWindowName, UINT dwStyle,
                  const CRect& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // WS_CHILD is added whatever the caller passes. The context travels as the untyped creation
    // parameter and reaches OnCreate in lpCreateParams.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                    pContext);
}

// Builds the widget in a fixed order: PreCreateWindow may change or refuse the request, then the
// widget is made, linked and sized, and only then is WM_CREATE sent, so that its handler finds a
// working window. The window is shown last, after the handler has had the chance to add children.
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
        // A refusal ends the same way as a destroyed window, so a class that deletes itself in
        // PostNcDestroy does so here too. The caller must then not touch the object after a false
        // result.
        PostNcDestroy();
        return false;
    }

    Impl& impl = *m_pImpl;
    impl.m_dwStyle = cs.style;
    impl.m_dwExStyle = cs.dwExStyle;
    // Only child windows have an ID that GetDlgItem can look for; any other window gets 0.
    impl.m_nID = (cs.style & WS_CHILD) != 0 ? cs.nID : 0;
    // The framework's classes, and ours for plain windows, take double clicks
    // and redraw completely when their size changes.
    impl.m_nClassStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;

    QWidget* pParentWidget = pParentWnd != nullptr ? AfxGetWidget(*pParentWnd) : nullptr;
    QWidget* pWidget = nullptr;
    if (auto* pFrame = AfxDynamicDowncast<CFrameWnd>(this))
    {
        auto* pMain = new CFrameWidget(pFrame);
        pWidget = pMain;
        // A frame takes only its size from the request; the position and the parent are not used.
        // Both extents must be positive, or the default size applies: an available area of 1920 by
        // 1040 gives 1440 by 780.
        if (cs.cx > 0 && cs.cy > 0)
            pMain->resize(cs.cx, cs.cy);
        else if (QScreen* pScreen = QGuiApplication::primaryScreen())
        {
            // No size asked for: the system's choice, three quarters of the screen.
            QSize size = pScreen->availableGeometry().size() * 3 / 4;
            pMain->resize(size);
        }
    }
    else
    {
        auto* pOwn = new CWndWidget(this, pParentWidget);
        pWidget = pOwn;
        // A widget with a parent would be embedded in it; the flag makes it a separate window that
        // still belongs to the parent.
        if ((cs.style & WS_CHILD) == 0)
            pOwn->setWindowFlag(Qt::Window, true);
        if ((cs.dwExStyle & WS_EX_CLIENTEDGE) != 0)
        {
            pOwn->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
            pOwn->setLineWidth(2);
        }
        pOwn->setGeometry(cs.x, cs.y, std::max(cs.cx, 0), std::max(cs.cy, 0));
    }
    // The table and m_pWidget must both be set before any message is sent: the first finds the
    // window from its widget, the second the widget from its window.
    LinkWidget(pWidget, this);
    impl.m_pWidget = pWidget;
    if (!cs.lpszName.empty())
        pWidget->setWindowTitle(AfxToQString(cs.lpszName));
    if ((cs.style & WS_DISABLED) != 0)
        pWidget->setEnabled(false);
    if (auto* pOwn = dynamic_cast<CWndWidget*>(pWidget))
        impl.SyncClientSize(pOwn->contentsRect().size());
    // The menu bar is built before WM_CREATE, so it is already there when the frame's OnCreate
    // runs.
    if (auto* pFrame = AfxDynamicDowncast<CFrameWnd>(this))
        AfxBuildMenuBar(*pFrame);

    // A handler that returns -1 cancels the creation. DestroyWindow then runs the full teardown,
    // including WM_DESTROY and PostNcDestroy.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1)
    {
        DestroyWindow();
        return false;
    }
    // The WM_CREATE handler may have destroyed the window without returning -1, so the widget is
    // checked again.
    if ((cs.style & WS_VISIBLE) != 0 && m_pImpl->m_pWidget != nullptr)
        m_pImpl->m_pWidget->show();
    return true;
}

bool CWnd::DestroyWindow()
{
    Impl& impl = *m_pImpl;
    // The flag stops a second teardown when a WM_DESTROY handler or a child calls DestroyWindow on
    // this window again; that inner call returns false.
    if (impl.m_pWidget == nullptr || impl.m_bDestroying)
        return false;
    impl.m_bDestroying = true;

    // The window hears of its end while its widget and children still exist, so the handler can
    // still read their state.
    SendMessage(WM_DESTROY);
    // The list is a copy made beforehand, so the loop isn't disturbed when each child unlinks its
    // widget and changes what the walk would find.
    for (CWnd* pChild : GetChildren())
        pChild->DestroyWindow();

    if (CWinApp* pApp = AfxGetApp(); pApp != nullptr && pApp->m_pMainWnd == this)
    {
        pApp->m_pMainWnd = nullptr;
        // Losing the main window ends the message loop. The pointer is cleared first, so
        // AfxGetMainWnd no longer returns this window.
        AfxPostQuitMessage(0);
    }
    QWidget* pWidget = impl.m_pWidget;
    impl.m_pWidget = nullptr;
    // The old widgets' connections end here; a new window makes its own.
    impl.m_pReceiver = std::make_unique<QObject>();
    DetachWidget(*this, pWidget);
    DisposeWidget(pWidget);
    // The flag is reset so that the same object can be created again. It has to happen before
    // PostNcDestroy, since an override may delete the object; nothing of it is touched afterwards.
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
    // isHidden tells whether this widget itself was hidden, whatever its ancestors are. A shown
    // child in a hidden frame therefore counts as visible here, while IsWindowVisible says false
    // for it.
    bool bWasVisible = !pWidget->isHidden();
    // A child can't be minimized, maximized or activated on its own, so every command but SW_HIDE
    // just shows it.
    if (!pWidget->isWindow())
    {
        pWidget->setVisible(nCmdShow != SW_HIDE);
        return bWasVisible;
    }
    bool bNoActivate =
        nCmdShow == SW_SHOWNOACTIVATE || nCmdShow == SW_SHOWNA || nCmdShow == SW_SHOWMINNOACTIVE;
    // Qt reads this attribute at the moment of showing. It is cleared at the end, so that a later
    // show activates the window again.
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
        // repaint works at once instead of through the event loop. With nothing invalid there is
        // no WM_PAINT at all. The region is kept in client coordinates and has to be moved by the
        // client origin, which a sunken edge shifts from (0, 0).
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
    // For a child, its top-level window is raised and activated, not the child itself.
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
    // These four bits can change without going through the stored style, for instance when the
    // user minimizes the window. They are masked out and read from the widget instead; the other
    // bits come from storage. With no widget all four are off.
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
    // Bits are removed before others are added, so a bit named in both ends up set in the stored
    // style. Of the stored bits only WS_VISIBLE acts on the widget here. The result tells whether
    // the stored style changed, not whether the widget did.
    m_pImpl->m_dwStyle = (dwOld & ~dwRemove) | dwAdd;
    if (QWidget* pWidget = m_pImpl->m_pWidget)
    {
        if ((dwRemove & WS_VISIBLE) != 0)
            pWidget->hide();
        else if ((dwAdd & WS_VISIBLE) != 0)
            pWidget->show();
    }
    return dwOld != m_pImpl->m_dwStyle;
}

bool CWnd::ModifyStyleEx(UINT dwRemove, UINT dwAdd)
{
    UINT dwOld = m_pImpl->m_dwExStyle;
    m_pImpl->m_dwExStyle = (dwOld & ~dwRemove) | dwAdd;
    if (auto* pOwn = dynamic_cast<CWndWidget*>(m_pImpl->m_pWidget.data()))
    {
        // The edge follows the resulting style, not the two arguments, so a call that concerns
        // other bits leaves it as it was.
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
    // Widgets without a window of their own, such as plain Qt containers, are passed over, so the
    // result is the nearest ancestor that has one. CollectChildWindows is the counterpart going
    // down.
    for (QWidget* p = pWidget->parentWidget(); p != nullptr; p = p->parentWidget())
    {
        if (CWnd* pWnd = AfxWndFromWidget(p))
            return pWnd;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // The search starts at the parent, so a frame never gets itself as the answer.
    for (CWnd* p = GetParent(); p != nullptr; p = p->GetParent())
    {
        if (auto* pFrame = AfxDynamicDowncast<CFrameWnd>(p))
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

CWnd* CWnd::GetDescendantWindow(UINT nID) const
{
    // All direct children are checked before any of them is searched deeper, so a near window wins
    // over a nested one with the same ID. Below that the search finishes one child's branch before
    // it starts the next.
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
    // The right and bottom edges are exclusive: a widget at (100, 80) of 640 by 480 gives (100,
    // 80, 740, 560). A sunken edge is included, but the title bar the window system draws around a
    // top-level window is not.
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
        // Widgets that are not a CWndWidget keep no invalid region here; Qt is asked to redraw
        // them whole, and lpRect and bErase don't matter.
        if (impl.m_pWidget != nullptr)
            impl.m_pWidget->update();
        return;
    }
    impl.SyncClientSize(pOwn->contentsRect().size());
    QRect rcClient(QPoint(0, 0), pOwn->contentsRect().size());
    // QRect built from two points includes its last point, while CRect excludes right and bottom,
    // hence the -1. A CRect of (10, 10, 20, 20) becomes the points (10, 10) to (19, 19), 10 pixels
    // wide.
    QRect rc = lpRect != nullptr ? QRect(QPoint(lpRect->left, lpRect->top),
                                         QPoint(lpRect->right - 1, lpRect->bottom - 1)) &
                                       rcClient
                                 : rcClient;
    if (rc.isEmpty())
        return;
    impl.m_rgnInvalid += rc;
    // Without bErase the area is painted over its old pixels. An erase asked for earlier and not
    // yet carried out stays in force.
    if (bErase)
        impl.m_rgnErase += rc;
    pOwn->update(rc.translated(pOwn->ClientOrigin()));
}

// Messages

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return WindowProc(message, wParam, lParam);
}

bool CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    QWidget* pWidget = m_pImpl->m_pWidget;
    if (pWidget == nullptr)
        return false;
    QPointer<QWidget> pGuard(pWidget);
    // The call is queued on the widget, and the window is looked up only on delivery. A message is
    // thus dropped if the widget has died or has been detached from its window meanwhile. Any
    // pointer in the parameters must stay valid until then.
    QMetaObject::invokeMethod(
        pWidget,
        [pGuard, message, wParam, lParam]()
        {
            if (pGuard == nullptr)
                return;
            if (CWnd* pWnd = AfxWndFromWidget(pGuard))
                pWnd->SendMessage(message, wParam, lParam);
        },
        Qt::QueuedConnection);
    return true;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, bool bDeep)
{
    for (CWnd* pChild : GetChildren())
    {
        pChild->SendMessage(message, wParam, lParam);
        if (bDeep)
            pChild->SendMessageToDescendants(message, wParam, lParam, true);
    }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Dispatches nest: when a mouse handler sends WM_SETTEXT and then calls Default, the restored
    // copy makes Default see the mouse message again. After the dispatch only globals and locals
    // are used.
    CLastMessage saved = g_lastMessage;
    g_lastMessage = {message, wParam, lParam};
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    g_lastMessage = saved;
    return lResult;
}

bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    // Commands don't go through the message entries but through OnCommand, which routes them by
    // ID. A command that was taken reports 1.
    if (message == WM_COMMAND)
    {
        if (!OnCommand(wParam, lParam))
            return false;
        *pResult = 1;
        return true;
    }
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(message);
    if (pEntry == nullptr)
        return false;
    // The signature stored with the entry says which member of the pfn union is valid and how the
    // two parameters are unpacked. For a size of 640 by 480, lParam is (480 << 16) | 640, and the
    // vwii case passes 640 and then 480.
    switch (pEntry->nSig)
    {
    case AfxSig::vv:
        pEntry->pfn.vv(*this);
        break;
    case AfxSig::iCreate:
        lResult = pEntry->pfn.iCreate(*this, reinterpret_cast<CREATESTRUCT*>(lParam));
        break;
    case AfxSig::vwp:
        pEntry->pfn.vwp(*this, static_cast<UINT>(wParam), AfxPointFromParam(lParam));
        break;
    case AfxSig::vwii:
        pEntry->pfn.vwii(*this, static_cast<UINT>(wParam), static_cast<int>(lParam & 0xFFFF),
                         static_cast<int>((lParam >> 16) & 0xFFFF));
        break;
    case AfxSig::iWww:
        lResult = pEntry->pfn.iWww(*this, reinterpret_cast<CWnd*>(wParam),
                                   static_cast<UINT>(lParam & 0xFFFF),
                                   static_cast<UINT>((lParam >> 16) & 0xFFFF));
        break;
    case AfxSig::bv:
        lResult = pEntry->pfn.bv(*this) ? 1 : 0;
        break;
    case AfxSig::vb:
        pEntry->pfn.vb(*this, wParam != 0);
        break;
    case AfxSig::lwl:
        lResult = pEntry->pfn.lwl(*this, wParam, lParam);
        break;
    default:
        return false;
    }
    *pResult = lResult;
    return true;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CLOSE:
        // This may delete the object through PostNcDestroy, so nothing may follow but the return.
        DestroyWindow();
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    case WM_QUERYENDSESSION:
        return 1;
    case WM_PAINT:
        // A window without a paint handler still has its background erased and its invalid area
        // cleared.
        if (m_pImpl->m_pWidget != nullptr)
            AfxWndBridge::BeginPaint(*this);
        return 0;
    case WM_SETTEXT:
        if (lParam != 0)
            SetWindowText(reinterpret_cast<const char*>(lParam));
        return 1;
    default:
        (void)wParam;
        return 0;
    }
}

LRESULT CWnd::Default()
{
    // The message is taken from g_lastMessage, not from the handler's arguments, so a handler that
    // changes its arguments before calling the base has no effect on the default processing.
    return DefWindowProc(g_lastMessage.nMsg, g_lastMessage.wParam, g_lastMessage.lParam);
}

bool CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    // The low word holds the command ID and the high word the notification code. An ID of 0 names
    // no command and is reported as not handled.
    UINT nID = static_cast<UINT>(wParam & 0xFFFF);
    UINT nCode = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    if (nID == 0)
        return false;
    // A command from a menu or a key runs only when its update allows it.
    CTestCmdUI state;
    state.m_nID = nID;
    OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
    // A disabled command counts as handled, so it stops here and isn't offered to anything else.
    if (!state.m_bEnabled)
        return true;
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

// Default handlers

int CWnd::OnCreate(CREATESTRUCT*)
{
    return static_cast<int>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
void CWnd::OnClose()
{
    Default();
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    return static_cast<int>(Default());
}
bool CWnd::OnQueryEndSession()
{
    return Default() != 0;
}
void CWnd::OnEndSession(bool)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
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

// Signals connected with this object as their context stop when the window is destroyed, because
// DestroyWindow replaces it and the destructor deletes it.
QObject* AfxGetReceiver(CWnd& wnd)
{
    return wnd.GetImpl().m_pReceiver.get();
}

QWidget* AfxGetWidget(const CWnd& wnd)
{
    return wnd.GetImpl().m_pWidget;
}

QMainWindow* AfxGetMainWindow(const CFrameWnd& frame)
{
    return qobject_cast<QMainWindow*>(AfxGetWidget(frame));
}

CWnd* AfxWndFromWidget(const QWidget* pWidget)
{
    if (pWidget == nullptr)
        return nullptr;
    auto it = TheWindowLinks().constFind(pWidget);
    return it != TheWindowLinks().cend() ? it->pWnd : nullptr;
}

void AfxAttachWidget(CWnd& wnd, QWidget* pWidget, UINT nID)
{
    CWnd::Impl& impl = wnd.GetImpl();
    // A different widget held before is detached and disposed of; attaching the same one again
    // must not delete it. A null widget just releases the old one, and an nID of 0 keeps the
    // present ID.
    if (impl.m_pWidget != nullptr && impl.m_pWidget != pWidget)
    {
        QWidget* pOld = impl.m_pWidget;
        DetachWidget(wnd, pOld);
        DisposeWidget(pOld);
    }
    impl.m_pWidget = pWidget;
    if (nID != 0)
        impl.m_nID = nID;
    if (pWidget != nullptr)
        LinkWidget(pWidget, &wnd);
}

// The widget bridge

bool AfxWndBridge::DispatchMouseEvent(CWnd& wnd, UINT message, QPoint ptClient,
                                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QPointer<QWidget> pWidget = wnd.GetImpl().m_pWidget.data();
    // A press first asks the window whether it wants to be activated. The high word of lParam
    // carries the mouse message and the low word the hit test, as the iWww case unpacks them.
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN)
    {
        QWidget* pTop = pWidget->window();
        CWnd* pTopWnd = AfxWndFromWidget(pTop);
        LRESULT nActivate =
            wnd.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(pTopWnd),
                            static_cast<LPARAM>((static_cast<UINT>(message) << 16) | HTCLIENT));
        // The handler may have destroyed the window, and wnd with it, so neither may be used from
        // here on. pTop may be the same widget, and is safe to use only after this check.
        if (pWidget == nullptr)
            return true;
        if ((nActivate == MA_ACTIVATE || nActivate == MA_ACTIVATEANDEAT) &&
            QApplication::activeWindow() != pTop)
            pTop->activateWindow();
        if (nActivate == MA_ACTIVATEANDEAT || nActivate == 4 /* no activation, eaten */)
            return true;
    }
    CPoint point(ptClient.x(), ptClient.y());
    wnd.SendMessage(message, MouseFlags(buttons, modifiers), AfxMakePointParam(point));
    return true;
}

QRegion AfxWndBridge::BeginPaint(CWnd& wnd)
{
    CWnd::Impl& impl = wnd.GetImpl();
    QPainter* pPainter = impl.m_pPaintPainter;
    // There is a painter only while paintEvent is sending WM_PAINT. A WM_PAINT sent by hand gets
    // an empty region, and the invalid area is kept for the real paint.
    if (pPainter == nullptr)
        return QRegion();
    QRegion rgnPaint = impl.m_rgnInvalid;
    QRegion rgnErase = impl.m_rgnErase & rgnPaint;
    // The regions are emptied before anything is drawn, so what is invalidated during the paint
    // counts for the next one. A second call in the same paint returns an empty region.
    impl.m_rgnInvalid = QRegion();
    impl.m_rgnErase = QRegion();
    if (!rgnErase.isEmpty())
    {
        const QColor background = impl.BackgroundColor();
        for (const QRect& rc : rgnErase)
            pPainter->fillRect(rc, background);
    }
    return rgnPaint;
}

// CWndWidget

CWndWidget::CWndWidget(CWnd* pWnd, QWidget* pParent) : QFrame(pParent), m_pWnd(pWnd)
{
    setMouseTracking(true);
    // Qt neither clears the widget before a paint nor keeps a picture of its
    // own: the backing store holds the old pixels under what is painted.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setFrameStyle(QFrame::NoFrame);
    setCursor(Qt::ArrowCursor);
}

void CWndWidget::paintEvent(QPaintEvent* pEvent)
{
    if (m_pWnd != nullptr)
    {
        CWnd::Impl& impl = m_pWnd->GetImpl();
        impl.SyncClientSize(contentsRect().size());
        // What Qt asks for beyond the window's invalid area has lost its
        // pixels (a sibling moved away, a grab): it is erased and redrawn.
        const QRegion rgnAsked =
            pEvent->region().translated(-ClientOrigin()) & QRect(QPoint(0, 0), impl.m_sizeClient);
        // Only the part the window didn't know to be invalid is added to the erase region, so an
        // area invalidated without erasing keeps its pixels. If x 0 to 49 is invalid without erase
        // and Qt asks for 0 to 99, only 50 to 99 is erased. This must come before the next line,
        // or the difference would be empty.
        impl.m_rgnErase += rgnAsked - impl.m_rgnInvalid;
        impl.m_rgnInvalid += rgnAsked;
        if (!impl.m_rgnInvalid.isEmpty())
        {
            QPainter painter(this);
            // Handlers draw in client coordinates, so (0, 0) has to lie inside the sunken edge.
            painter.translate(ClientOrigin());
            QPointer<CWndWidget> pGuard(this);
            impl.m_pPaintPainter = &painter;
            m_pWnd->SendMessage(WM_PAINT);
            // The handler may have deleted this widget; the guard is checked before any member is
            // read. A window that only let go of its widget shows as a null m_pWnd below.
            if (pGuard == nullptr)
                return;
            if (m_pWnd != nullptr)
                m_pWnd->GetImpl().m_pPaintPainter = nullptr;
        }
    }
    // The sunken edge costs more than the points: it is drawn only when the
    // paint reaches it, never for a paint of the client area alone.
    if (frameShape() != QFrame::NoFrame &&
        !contentsRect().contains(pEvent->region().boundingRect()))
    {
        QPainter framePainter(this);
        drawFrame(&framePainter);
    }
}

void CWndWidget::showEvent(QShowEvent* pEvent)
{
    QFrame::showEvent(pEvent);
    // The native window may not exist before the first show, so the watch is set up again here.
    WatchWindow();
}

void CWndWidget::WatchWindow()
{
    // The window system tells the nearest native window, the widget's own
    // when it has one (a native sibling makes it native too).
    QWindow* pWindow = windowHandle();
    if (pWindow == nullptr)
    {
        if (QWidget* pNative = nativeParentWidget())
            pWindow = pNative->windowHandle();
    }
    // The filter must sit on one window at a time: the old one is released before the new one is
    // taken, and nothing happens when it is the same.
    if (pWindow == m_pWatchedWindow)
        return;
    if (m_pWatchedWindow != nullptr)
        m_pWatchedWindow->removeEventFilter(this);
    m_pWatchedWindow = pWindow;
    if (pWindow != nullptr)
        pWindow->installEventFilter(this);
}

bool CWndWidget::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The window system uncovered part of the window: Qt would show what its
    // backing store holds there, but the view is erased and redrawn from its
    // document where it was uncovered. Qt hands a window that is already
    // shown the uncovered region as a paint event first, then as an expose
    // event when nothing took the paint event.
    if (pWatched != m_pWatchedWindow || m_pWnd == nullptr || !isVisible())
        return QFrame::eventFilter(pWatched, pEvent);
    QRegion rgnUncovered;
    if (pEvent->type() == QEvent::Paint)
    {
        rgnUncovered = static_cast<QPaintEvent*>(pEvent)->region();
    }
    else if (pEvent->type() == QEvent::Expose)
    {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        rgnUncovered = static_cast<QExposeEvent*>(pEvent)->region();
        QT_WARNING_POP
    }
    if (!rgnUncovered.isEmpty())
    {
        // The region comes in the native window's coordinates and is moved into the client's. With
        // the client origin at (100, 50) in the native window, an uncovered point at (110, 70)
        // becomes (10, 20). Parts outside the client area are cut off in Uncover.
        QWidget* pNative = windowHandle() != nullptr ? this : nativeParentWidget();
        if (pNative != nullptr)
            m_pWnd->GetImpl().Uncover(rgnUncovered.translated(-mapTo(pNative, ClientOrigin())));
    }
    // The event is only observed; passing it to the base class lets the native window handle it as
    // usual.
    return QFrame::eventFilter(pWatched, pEvent);
}

bool CWndWidget::event(QEvent* pEvent)
{
    // Both changes can put the widget into another native window, which would leave the filter on
    // the old one.
    if (pEvent->type() == QEvent::WinIdChange || pEvent->type() == QEvent::ParentChange)
        WatchWindow();
    return QFrame::event(pEvent);
}

void CWndWidget::resizeEvent(QResizeEvent* pEvent)
{
    QFrame::resizeEvent(pEvent);
    if (m_pWnd == nullptr)
        return;
    QSize size = contentsRect().size();
    // The regions are brought to the new size before WM_SIZE, so that a handler which invalidates
    // something works with the right client area.
    m_pWnd->GetImpl().SyncClientSize(size);
    m_pWnd->SendMessage(
        WM_SIZE, 0,
        static_cast<LPARAM>(((size.height() & 0xFFFF) << 16) | (size.width() & 0xFFFF)));
}

void CWndWidget::Mouse(QMouseEvent* pEvent, UINT nBase)
{
    if (m_pWnd == nullptr)
        return;
    UINT nOffset = 0;
    switch (pEvent->button())
    {
    case Qt::LeftButton:
        nOffset = 0;
        break;
    case Qt::RightButton:
        // The offset is added to the left button's message, which relies on the down, up and
        // double-click messages of each button being spaced alike. A right release is thus
        // WM_LBUTTONUP plus the distance between the two down messages.
        nOffset = WM_RBUTTONDOWN - WM_LBUTTONDOWN;
        break;
    case Qt::MiddleButton:
        nOffset = WM_MBUTTONDOWN - WM_LBUTTONDOWN;
        break;
    default:
        return;
    }
    // The frame drawn around the client area (a view's sunken edge) is no
    // part of the window's client: a press there is nobody's.
    const QPoint ptWidget = pEvent->position().toPoint();
    // Accepted before the test of the position, so a press on the sunken edge doesn't travel on to
    // the parent widget.
    pEvent->accept();
    if (!contentsRect().contains(ptWidget))
        return;
    QPoint pt = ptWidget - ClientOrigin();
    AfxWndBridge::DispatchMouseEvent(*m_pWnd, nBase + nOffset, pt, pEvent->buttons(),
                                     pEvent->modifiers());
}

void CWndWidget::mousePressEvent(QMouseEvent* pEvent)
{
    Mouse(pEvent, WM_LBUTTONDOWN);
}

void CWndWidget::mouseReleaseEvent(QMouseEvent* pEvent)
{
    Mouse(pEvent, WM_LBUTTONUP);
}

void CWndWidget::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    UINT nBase = WM_LBUTTONDOWN;
    // A window whose class takes no double clicks gets the second press as an ordinary button-down
    // message.
    if (m_pWnd != nullptr && (m_pWnd->GetImpl().m_nClassStyle & CS_DBLCLKS) != 0)
        nBase = WM_LBUTTONDBLCLK;
    Mouse(pEvent, nBase);
}

void CWndWidget::mouseMoveEvent(QMouseEvent* pEvent)
{
    // Moves over the sunken edge or outside the widget are dropped, so the handler sees only
    // points within the client area.
    if (m_pWnd == nullptr || !contentsRect().contains(pEvent->position().toPoint()))
        return;
    QPoint pt = pEvent->position().toPoint() - ClientOrigin();
    AfxWndBridge::DispatchMouseEvent(*m_pWnd, WM_MOUSEMOVE, pt, pEvent->buttons(),
                                     pEvent->modifiers());
}

void CWndWidget::closeEvent(QCloseEvent* pEvent)
{
    // Qt must not close the widget itself. WM_CLOSE decides, and its default in DefWindowProc
    // calls DestroyWindow; a handler that doesn't pass it on keeps the window open.
    pEvent->ignore();
    if (m_pWnd != nullptr)
        m_pWnd->SendMessage(WM_CLOSE);
}
