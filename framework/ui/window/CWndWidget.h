#pragma once

// The widget of a window that CWnd::CreateEx makes (views and other child
// windows): it turns mouse, paint, size and close events into window messages,
// paints inside its optional sunken client edge, and has the parts of the
// client area that the window system uncovers erased and redrawn where the
// picture there no longer shows what the paint handler draws.
//
// The picture that the paint handler draws over is the backing store of Qt
// where the platform keeps its pixels between paints (X11, offscreen), and
// an image of the widget's own everywhere else (Wayland clears what it
// repaints).

#include "framework/core/AfxTypes.h"
#include "framework/ui/window/CWndBackLink.h"

#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QWindow>

#include <optional>

class CWnd;

class CWndWidget : public QFrame, public CWndBackLink
{
public:
    CWndWidget(CWnd* pWnd, QWidget* pParent);

    // The window is going away; later events are left to Qt.
    void Detach() override { m_pWnd = nullptr; }
    // The client area's origin in widget coordinates (inside the edge).
    QPoint ClientOrigin() const { return contentsRect().topLeft(); }
    // Every window keeps a picture of its own, whatever the platform (for
    // tests of the platforms that keep no pixels).
    static void KeepPicturesAlways(bool bAlways) { s_bKeepPicturesAlways = bAlways; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    bool event(QEvent* pEvent) override;
    // Watches the expose events of the native window that shows the widget.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Mouse(QMouseEvent* pEvent, UINT nBase);
    void WatchWindow();
    // Whether the widget keeps a picture of its own.
    static bool KeepsPicture();
    void PaintClient(const QRegion& rgnEvent);
    // Makes the widget's own picture fit the client area and invalidates
    // what of rgnAsked it does not show up to date; false when the window
    // went away meanwhile.
    bool PreparePicture(const QRegion& rgnAsked);
    // Runs the paint handler on pPainter, or with none only to record what
    // it draws; false when the window went away meanwhile.
    bool RunPaintHandler(QPainter* pPainter);
    // The window system uncovered rgn (client coordinates).
    void Uncover(const QRegion& rgn);
    // The part of rgnClient (inside the client area) where the picture no
    // longer shows what the paint handler draws; none when the window went
    // away meanwhile.
    std::optional<QRegion> OutOfDate(const QRegion& rgnClient);

    CWnd* m_pWnd;
    QPointer<QWindow> m_pWatchedWindow;
    QImage m_imgPicture;
    static inline bool s_bKeepPicturesAlways = false;
};
