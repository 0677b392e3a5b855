#pragma once

// The Qt side of a window: its widget, its styles and identifier, and the
// picture that its paint handler draws on. Only the window layer includes this.

#include "framework/ui/CWnd.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <memory>

struct CWnd::Impl
{
    QPointer<QWidget> m_pWidget;
    // The context of every connection whose slot reaches the window object:
    // replaced when the window is destroyed and gone with the object, so
    // that no signal of a widget that outlives either reaches the window.
    std::unique_ptr<QObject> m_pReceiver = std::make_unique<QObject>();
    UINT m_nID = 0;
    UINT m_dwStyle = 0;
    UINT m_dwExStyle = 0;
    UINT m_nClassStyle = 0;
    std::string m_strClassName;
    bool m_bDestroying = false;

    // The message being handled, for Default().
    UINT m_nMsg = WM_NULL;
    WPARAM m_wParam = 0;
    LPARAM m_lParam = 0;

    // The picture of a window that paints itself (made by CreateEx), in
    // client coordinates. Paint handlers draw on it; the widget shows it. An
    // area invalidated without erasing keeps its pixels until drawn over.
    QImage m_image;
    QRegion m_rgnInvalid;
    QRegion m_rgnErase;
    bool m_bInPaintEvent = false;

    // Ensures the picture has the client size; a change of size (the
    // CS_HREDRAW and CS_VREDRAW rule) invalidates and erases all of it.
    void SyncImageSize(QSize size);
    // The window colour of text areas, the background of a view.
    QColor BackgroundColor() const;
};

// The context object for connections to the window (see m_pReceiver).
QObject* AfxGetReceiver(CWnd& wnd);

class CFrameWnd;
// Makes the frame's menu bar from its menu (called while the frame is created).
void AfxBuildMenuBar(CFrameWnd& frame);

// Where a widget made by the window layer sends its events.
namespace AfxWndBridge
{
// Hands a Qt event of the widget to its window as window messages; true
// when the event was consumed.
bool DispatchMouseEvent(CWnd& wnd, UINT message, QPoint ptClient, Qt::MouseButtons buttons,
                        Qt::KeyboardModifiers modifiers);
// Begins painting: erases what asks for it, validates the invalid area and
// returns it (in client coordinates).
QRegion BeginPaint(CWnd& wnd);
void EndPaint(CWnd& wnd, const QRegion& rgnPainted);
} // namespace AfxWndBridge
