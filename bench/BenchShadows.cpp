// Soft shadows under a sheet (the largest one the program paints, on every frame of its slide-in)
// and under a toast: a first paint, which blurs the silhouette, and a repaint, which finds it kept.
// Goal on the 2-core reference machine: a repaint far below one 60 Hz frame (16 ms).

#include "BenchMain.h"
#include "theme/Shapes.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void paintShadow(benchmark::State& state, QSizeF size, qreal radius, qreal blur, bool fresh)
{
    QImage target(1440, 960, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    int n = 0;
    for (auto _ : state) {
        // A first paint each time: a size never seen before (a hundredth of a point wider).
        const QSizeF shapeSize = fresh ? size + QSizeF(0.01 * ++n, 0) : size;
        QPainter painter(&target);
        Shapes::paintSoftShadow(painter, Shapes::roundedRect(QRectF(QPointF(200, 100), shapeSize), radius),
                                QColor(0, 0, 0, 90), blur, QPointF(0, 8));
    }
}

void BM_SheetShadowFirstPaint(benchmark::State& state)
{
    paintShadow(state, QSizeF(560, 640), 16, 12, true);
}
BENCHMARK(BM_SheetShadowFirstPaint)->Unit(benchmark::kMillisecond);

void BM_SheetShadowRepaint(benchmark::State& state)
{
    paintShadow(state, QSizeF(560, 640), 16, 12, false);
}
BENCHMARK(BM_SheetShadowRepaint)->Unit(benchmark::kMillisecond);

void BM_ToastShadowFirstPaint(benchmark::State& state)
{
    paintShadow(state, QSizeF(360, 44), 14, 16, true);
}
BENCHMARK(BM_ToastShadowFirstPaint)->Unit(benchmark::kMillisecond);

void BM_ToastShadowRepaint(benchmark::State& state)
{
    paintShadow(state, QSizeF(360, 44), 14, 16, false);
}
BENCHMARK(BM_ToastShadowRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    preferOffscreen();
    QGuiApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
