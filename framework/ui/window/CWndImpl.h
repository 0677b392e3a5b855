#pragma once

// The Qt side of a window: its widget, its styles and identifier, and the
// areas waiting for its paint handler. Only the window layer includes this.

#include "framework/ui/paint/CPaintRecord.h"
#include "framework/ui/window/CWnd.h"

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <memory>

class QPainter;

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
    bool m_bDestroying = false;

    // The areas of a window that paints itself (made by CreateEx) waiting
    // for its paint handler, in client coordinates. The handler draws over
    // the picture the window shows (the widget's picture, see CWndWidget):
    // an area invalidated without erasing keeps its old pixels until drawn
    // over.
    QRegion m_rgnInvalid;
    QRegion m_rgnErase;
    QSize m_sizeClient;
    // The painter of the paint event in progress, in client coordinates.
    QPainter* m_pPaintPainter = nullptr;
    // Set while the paint handler runs only to have its drawing recorded:
    // it draws nothing and validates nothing.
    bool m_bRecording = false;
    // What the paint in progress painted and erased first.
    QRegion m_rgnPainting;
    QRegion m_rgnErasing;
    // What the paint handler drew last, and where the picture shows it;
    // the program's turn (AfxProgramTurns) when the handler last ran.
    CPaintRecord m_record;
    unsigned long long m_nTurnOfRun = 0;

    // Notes the client size; a change of size (the CS_HREDRAW and
    // CS_VREDRAW rule) invalidates and erases all of it.
    void SyncClientSize(QSize size);
    // Invalidates and erases an area whose picture is out of date or lost,
    // in client coordinates.
    void Uncover(const QRegion& rgn);
    // The window colour of text areas, the background of a view.
    QColor BackgroundColor() const;
};

// Counts the turns in which the program's code may have run: the messages
// that windows handled and the idle passes. The program changes its state
// only in such a turn, so a window's paint handler draws the same as when
// it last ran while the count is unchanged.
unsigned long long AfxProgramTurns();
void AfxCountProgramTurn();

// The context object for connections to the window (see m_pReceiver).
QObject* AfxGetReceiver(CWnd& wnd);

// Where a widget made by the window layer sends its events.
namespace AfxWndBridge
{
// Hands a Qt event of the widget to its window as window messages; true
// when the event was consumed.
bool DispatchMouseEvent(CWnd& wnd, UINT message, QPoint ptClient, Qt::MouseButtons buttons,
                        Qt::KeyboardModifiers modifiers);
// Begins painting inside the window's paint event: erases what asks for
// it, validates the invalid area and returns it (in client coordinates).
// Outside a paint event nothing can be drawn: the area stays invalid for the
// paint to come and the result is empty. A run only to be recorded paints
// the whole client area and validates nothing.
QRegion BeginPaint(CWnd& wnd);
} // namespace AfxWndBridge
