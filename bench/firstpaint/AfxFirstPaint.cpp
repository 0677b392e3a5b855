// Preloaded into a Qt Widgets program (LD_PRELOAD), this library ends the
// program right after the first paint of its main window's central widget,
// so that start-up can be measured up to the first picture the user sees.
// It needs no change to the program and treats every program alike.
//
// The exit is _exit(0) from the event loop's next turn: by then the paint
// has been flushed to the window system, and nothing of the program's
// teardown is counted.
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace
{
class CFirstPaintFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::Paint || m_bSeen || !pObject->isWidgetType())
            return false;
        auto* pWidget = static_cast<QWidget*>(pObject);
        auto* pMain = qobject_cast<QMainWindow*>(pWidget->parentWidget());
        if (pMain == nullptr || pMain->centralWidget() != pWidget)
            return false;
        m_bSeen = true;
        QTimer::singleShot(0,
                           []
                           {
                               std::fflush(nullptr);
                               ::_exit(0);
                           });
        return false;
    }

private:
    bool m_bSeen = false;
};

void InstallFirstPaintFilter()
{
    QCoreApplication* pApp = QCoreApplication::instance();
    pApp->installEventFilter(new CFirstPaintFilter(pApp));
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstPaintFilter)
