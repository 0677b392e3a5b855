#pragma once

// The Qt side of the window layer: what Qt code (the bars, the dialogs, the
// entry point, widget tests) needs to reach the widgets behind the windows.
// The program never includes this header.

#include "framework/core/AfxTypes.h"

#include <QIcon>
#include <QString>

#include <string>

class CDC;
class CFrameWnd;
class CWnd;
class QMainWindow;
class QPainter;
class QWidget;

// The widget of a window, or null before it is created or after it is destroyed.
QWidget* AfxGetWidget(const CWnd& wnd);
// The frame's main window widget, or null.
QMainWindow* AfxGetMainWindow(const CFrameWnd& frame);
// The window whose widget this is, or null.
CWnd* AfxWndFromWidget(const QWidget* pWidget);

// Makes pWidget, made by the caller, the window of wnd: wnd owns it from now
// on and deletes it when the window is destroyed (or when wnd is). With a
// parent window, pWidget gets nID as its child identifier. Widgets attached
// so keep their own event handling; only WM_* messages sent or posted to the
// window go through its message map.
void AfxAttachWidget(CWnd& wnd, QWidget* pWidget, UINT nID = 0);

// Lets a device context draw with an active painter (a bar's or a dialog's
// paint code); the painter's current state is replaced by the defaults.
void AfxAttachPainter(CDC& dc, QPainter* pPainter);

// The icon resource nID of the program, or a null icon; its images are
// decoded when first asked for.
QIcon AfxLoadQIcon(UINT nID);

inline QString AfxToQString(const std::string& str)
{
    return QString::fromUtf8(str.data(), static_cast<qsizetype>(str.size()));
}
inline std::string AfxFromQString(const QString& str)
{
    return str.toStdString();
}
