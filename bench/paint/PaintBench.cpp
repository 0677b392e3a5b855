// One paint of a 100-point document. The drawing alone: Dolmi's view and
// device context (CDolmiView::OnDraw drawing on a CDC) into an image, against
// the same 100 ellipses drawn straight with QPainter, both from a painter on
// the same image. The whole paint of a shown window: Dolmi's view, in its
// main frame, painted by Qt into the window's backing store after a click
// (invalidated without erase) and after an uncovering (erased), against a
// bare widget of the same size whose paint event draws the ellipses.
#include "framework/core/CRuntimeClass.h"
#include "framework/ui/base/AfxQt.h"
#include "framework/ui/paint/CDC.h"
#include "src/doc/CDolmiDoc.h"
#include "src/view/CDolmiView.h"

#include <benchmark/benchmark.h>

#include "framework/app/CWinApp.h"
#include "framework/core/CServiceInstall.h"
#include "framework/ui/frame/CFrameWnd.h"
#include "framework/ui/frame/CQtWindowService.h"
#include "framework/ui/frame/CView.h"
#include "framework/ui/main/CQtUserInterface.h"
#include "src/app/CDolmiApp.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdlib>

#include <memory>

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;

CPoint PointAt(int i)
{
    return CPoint(10 + (i * 37) % 600, 10 + (i * 53) % 440);
}

QImage MakeImage()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

void BM_DolmiViewOnDraw(benchmark::State& state)
{
    std::unique_ptr<CObject> pDocObject = RUNTIME_CLASS(CDolmiDoc)->CreateObject();
    std::unique_ptr<CObject> pViewObject = RUNTIME_CLASS(CDolmiView)->CreateObject();
    auto* pDoc = static_cast<CDolmiDoc*>(pDocObject.get());
    auto* pView = static_cast<CDolmiView*>(pViewObject.get());
    for (int i = 0; i < CDolmiDoc::kMaxPoints; ++i)
        pDoc->m_pt[i] = PointAt(i);
    pDoc->m_nCount = CDolmiDoc::kMaxPoints;
    pView->m_pDocument = pDoc;

    QImage image = MakeImage();
    for (auto _ : state)
    {
        QPainter painter(&image);
        CDC dc;
        AfxAttachPainter(dc, &painter);
        pView->OnDraw(&dc);
    }
    pView->m_pDocument = nullptr;
    state.SetItemsProcessed(state.iterations() * CDolmiDoc::kMaxPoints);
}
BENCHMARK(BM_DolmiViewOnDraw);

void BM_QPainterEllipses(benchmark::State& state)
{
    QImage image = MakeImage();
    for (auto _ : state)
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::white);
        for (int i = 0; i < CDolmiDoc::kMaxPoints; ++i)
        {
            const CPoint pt = PointAt(i);
            painter.drawEllipse(QRect(pt.x - 5, pt.y - 5, 9, 9));
        }
    }
    state.SetItemsProcessed(state.iterations() * CDolmiDoc::kMaxPoints);
}
BENCHMARK(BM_QPainterEllipses);

// A running Dolmi with 100 points, shown offscreen, made once.
class CRunningDolmi
{
public:
    CRunningDolmi()
    {
        ::setenv("XDG_CONFIG_HOME", m_configDir.path().toLocal8Bit().constData(), 1);
        static char arg0[] = "dolmi";
        static char* argv[] = {arg0, nullptr};
        if (!AfxWinInit(1, argv) || !m_app.InitApplication() || !m_app.InitInstance())
            std::abort();
        auto* pFrame = static_cast<CFrameWnd*>(m_app.m_pMainWnd);
        m_pView = pFrame->GetActiveView();
        auto* pDoc = static_cast<CDolmiDoc*>(m_pView->GetDocument());
        for (int i = 0; i < CDolmiDoc::kMaxPoints; ++i)
            pDoc->m_pt[i] = PointAt(i);
        pDoc->m_nCount = CDolmiDoc::kMaxPoints;
        AfxGetWidget(*pFrame)->resize(kWidth + 40, kHeight + 120);
        QCoreApplication::processEvents();
    }

    CView& View() { return *m_pView; }
    QSize ClientSize()
    {
        return static_cast<QFrame*>(AfxGetWidget(*m_pView))->contentsRect().size();
    }

private:
    QTemporaryDir m_configDir;
    CQtUserInterface m_userInterface;
    CServiceInstall<CUserInterface> m_installUserInterface{m_userInterface};
    CDolmiApp m_app;
    CServiceInstall<CDocHost> m_installDocHost{m_app};
    CView* m_pView = nullptr;
};

CRunningDolmi& RunningDolmi()
{
    static auto* pDolmi = new CRunningDolmi; // lives to the end of the process
    return *pDolmi;
}

void BM_DolmiViewPaintEvent(benchmark::State& state, bool bErase)
{
    CRunningDolmi& dolmi = RunningDolmi();
    for (auto _ : state)
    {
        dolmi.View().InvalidateRect(nullptr, bErase);
        dolmi.View().UpdateWindow();
    }
    state.SetItemsProcessed(state.iterations() * CDolmiDoc::kMaxPoints);
}
BENCHMARK_CAPTURE(BM_DolmiViewPaintEvent, AfterClick, false);
BENCHMARK_CAPTURE(BM_DolmiViewPaintEvent, Erased, true);

// The least a widget does to show the points: a paint event drawing them.
class CBareView : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::white);
        for (int i = 0; i < CDolmiDoc::kMaxPoints; ++i)
        {
            const CPoint pt = PointAt(i);
            painter.drawEllipse(QRect(pt.x - 5, pt.y - 5, 9, 9));
        }
    }
};

// Opaque, it paints over what the backing store holds, as after a click;
// otherwise Qt fills its background first, as for an uncovered window.
void BM_BareWidgetPaintEvent(benchmark::State& state, bool bOpaque)
{
    // The size of Dolmi's client area, shown in a window of its own.
    const QSize size = RunningDolmi().ClientSize();
    CBareView view;
    view.setAttribute(Qt::WA_OpaquePaintEvent, bOpaque);
    view.resize(size);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        view.repaint();
    state.SetItemsProcessed(state.iterations() * CDolmiDoc::kMaxPoints);
}
BENCHMARK_CAPTURE(BM_BareWidgetPaintEvent, Opaque, true);
BENCHMARK_CAPTURE(BM_BareWidgetPaintEvent, Erased, false);
} // namespace

int main(int argc, char** argv)
{
    // Painting needs no display: the windows are shown offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Documents reach their views and frames as in the program.
    CServiceInstall<CWindowService> installWindowService(CQtWindowService::Instance());
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
