// Preloaded into a Qt Widgets program (LD_PRELOAD), this library watches the
// paints of its main window. It needs no change to the program and treats
// every program alike. DOLMI_BENCH_MODE chooses what it does:
//
// - unset: ends the program right after the first paint of the main window's
//   central widget, so that start-up can be measured up to the first picture
//   the user sees. The exit is _exit(0) from the event loop's next turn: by
//   then the paint has been flushed to the window system, and nothing of the
//   program's teardown is counted.
// - "settle": waits until no widget of the main window has painted for
//   half a second after that first paint, writes the milliseconds from
//   DOLMI_BENCH_T0 (the launch, in nanoseconds of the real-time clock) to the
//   last paint's flush into the file DOLMI_BENCH_OUT, and ends as above.
// - "stay": at the first paint of the central widget, writes the screen
//   rectangles of the central widget, the menu bar's first title and the
//   first tool bar into DOLMI_BENCH_OUT ("NAME X Y W H", one a line), and
//   lets the program run on.
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

namespace
{
long long RealTimeNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void WriteOut(const char* pszText)
{
    const char* pszOut = std::getenv("DOLMI_BENCH_OUT");
    if (pszOut == nullptr)
        return;
    if (FILE* pFile = std::fopen(pszOut, "w"))
    {
        std::fputs(pszText, pFile);
        std::fclose(pFile);
    }
}

void AppendRect(std::string& strOut, const char* pszName, const QWidget* pWidget, QRect rc)
{
    const QPoint pt = pWidget->mapToGlobal(rc.topLeft());
    char sz[128];
    std::snprintf(sz, sizeof sz, "%s %d %d %d %d\n", pszName, pt.x(), pt.y(), rc.width(),
                  rc.height());
    strOut += sz;
}

class CFirstPaintFilter : public QObject
{
public:
    explicit CFirstPaintFilter(QObject* pParent) : QObject(pParent)
    {
        const char* pszMode = std::getenv("DOLMI_BENCH_MODE");
        m_bSettle = pszMode != nullptr && std::strcmp(pszMode, "settle") == 0;
        m_bStay = pszMode != nullptr && std::strcmp(pszMode, "stay") == 0;
        m_quiet.setSingleShot(true);
        m_quiet.setInterval(500);
        QObject::connect(&m_quiet, &QTimer::timeout, this, &CFirstPaintFilter::Settled);
    }

    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::Paint || !pObject->isWidgetType())
            return false;
        auto* pWidget = static_cast<QWidget*>(pObject);
        auto* pMain = qobject_cast<QMainWindow*>(pWidget->window());
        if (pMain == nullptr)
            return false;
        if (m_bSeen)
        {
            if (m_bSettle)
                PaintedAgain();
            return false;
        }
        if (pMain->centralWidget() != pWidget)
            return false;
        m_bSeen = true;
        if (m_bStay)
        {
            WriteGeometry(*pMain);
            // The events measured next reach the program alone.
            QCoreApplication::instance()->removeEventFilter(this);
        }
        else if (m_bSettle)
            PaintedAgain();
        else
            QTimer::singleShot(0,
                               []
                               {
                                   std::fflush(nullptr);
                                   ::_exit(0);
                               });
        return false;
    }

private:
    // Noted on the loop's next turn, once the paint has gone to the server.
    void PaintedAgain()
    {
        QTimer::singleShot(0, this, [this] { m_nLastPaint = RealTimeNs(); });
        m_quiet.start();
    }

    void Settled()
    {
        const char* pszStart = std::getenv("DOLMI_BENCH_T0");
        const long long nStart = pszStart != nullptr ? std::atoll(pszStart) : 0;
        char sz[64];
        std::snprintf(sz, sizeof sz, "%.3f\n", static_cast<double>(m_nLastPaint - nStart) / 1e6);
        WriteOut(sz);
        std::fflush(nullptr);
        ::_exit(0);
    }

    static void WriteGeometry(QMainWindow& main)
    {
        std::string strOut;
        QWidget* pCentral = main.centralWidget();
        AppendRect(strOut, "view", pCentral, pCentral->rect());
        QMenuBar* pMenuBar = main.menuBar();
        if (!pMenuBar->actions().isEmpty())
            AppendRect(strOut, "menu", pMenuBar,
                       pMenuBar->actionGeometry(pMenuBar->actions().first()));
        if (auto* pToolBar = main.findChild<QToolBar*>())
            AppendRect(strOut, "toolbar", pToolBar, pToolBar->rect());
        WriteOut(strOut.c_str());
    }

    bool m_bSeen = false;
    bool m_bSettle = false;
    bool m_bStay = false;
    long long m_nLastPaint = 0;
    QTimer m_quiet;
};

void InstallFirstPaintFilter()
{
    QCoreApplication* pApp = QCoreApplication::instance();
    pApp->installEventFilter(new CFirstPaintFilter(pApp));
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstPaintFilter)
