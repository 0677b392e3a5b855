// One paint of a 100-point document: through Dolmi's view and device context
// (CDolmiView::OnDraw drawing on a CDC) into an image, against the same 100
// ellipses drawn straight with QPainter. Both start from a painter on the
// same image, as a paint event gives one.
#include "framework/core/CRuntimeClass.h"
#include "framework/ui/AfxQt.h"
#include "framework/ui/CDC.h"
#include "src/doc/CDolmiDoc.h"
#include "src/view/CDolmiView.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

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
} // namespace

int main(int argc, char** argv)
{
    // Painting on an image needs the GUI module but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
