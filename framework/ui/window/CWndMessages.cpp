/*
 * Delivers messages to a window and supplies the default reactions. Sent messages run at once and
 * posted ones from Qt's event queue, both through WindowProc, which tries OnWndMsg and then
 * DefWindowProc. The message in progress sits in one global record, from which the base handlers
 * repeat it through Default. Each dispatch also raises the turn count, which tells whether program
 * code may have run.
 */
#include "framework/ui/window/CWnd.h"

#include "framework/core/CCmdUI.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/window/CTestCmdUI.h"
#include "framework/ui/window/CWndImpl.h"

#include <QMetaObject>
#include <QPointer>

namespace
{

// The message being handled, for CWnd::Default; saved and restored around
// every dispatch, so that a window deleted by its handler is never touched.
struct CLastMessage
{
    UINT nMsg = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
CLastMessage g_lastMessage;

} // namespace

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
    // With pWidget as context, Qt drops the call if the widget is deleted first. The window is
    // looked up only at delivery, since the widget may have been detached by then. Whatever wParam
    // or lParam point to must still exist at that time.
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
        // Depth first: a child's descendants get the message before its next sibling does.
        if (bDeep)
            pChild->SendMessageToDescendants(message, wParam, lParam, true);
    }
}

namespace
{
unsigned long long g_nProgramTurns = 0;
} // namespace

unsigned long long AfxProgramTurns()
{
    return g_nProgramTurns;
}

void AfxCountProgramTurn()
{
    ++g_nProgramTurns;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    AfxCountProgramTurn();
    // Kept on the stack because handlers send further messages: when a WM_CLOSE handler causes a
    // WM_DESTROY, its later Default() must again mean WM_CLOSE.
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
    // Stays 0 for handlers that return nothing.
    LRESULT lResult = 0;
    if (message == WM_COMMAND)
    {
        // Commands are routed by identifier, not looked up by message. One that nobody takes goes
        // on to DefWindowProc.
        if (!OnCommand(wParam, lParam))
            return false;
        *pResult = 1;
        return true;
    }
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(message);
    if (pEntry == nullptr)
        return false;
    // nSig selects the handler's form and with it how the raw parameters are unpacked, so it must
    // match the function stored in the entry.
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
        // Sizes are unpacked unsigned, unlike mouse positions: 0xFFFF is 65535 here and -1 there.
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
        // This may delete the object through PostNcDestroy, so no member is used afterwards.
        DestroyWindow();
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    case WM_QUERYENDSESSION:
        return 1;
    case WM_PAINT:
        // Even a window that draws nothing must begin painting, which erases and validates its
        // area; otherwise the area would stay pending.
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

// Repeats the message as it was dispatched, so arguments changed by a handler have no effect.
// Outside a dispatch the record holds WM_NULL.
LRESULT CWnd::Default()
{
    return DefWindowProc(g_lastMessage.nMsg, g_lastMessage.wParam, g_lastMessage.lParam);
}

bool CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    // A wParam of 0x0001E101 is command 0xE101 with code 1.
    UINT nID = static_cast<UINT>(wParam & 0xFFFF);
    UINT nCode = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    if (nID == 0)
        return false;
    // A command from a menu or a key runs only when its update allows it.
    CTestCmdUI state;
    state.m_nID = nID;
    // Takes the same route as the command itself. If no update handler answers, m_bEnabled stays
    // true and the command runs.
    OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
    // A disabled command counts as handled, so WM_COMMAND yields 1 though nothing ran.
    if (!state.m_bEnabled)
        return true;
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

// Default handlers

int CWnd::OnCreate(CREATESTRUCT*)
{
    // DefWindowProc gives 0 for WM_CREATE, which lets the creation go on.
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
    // The default destroys the window, so a derived handler keeps it open by not calling this.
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
    // The default answer is 1, which agrees to the end of the session.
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
