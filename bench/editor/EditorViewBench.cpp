// Frame times of the two picture views on a 4000 × 3000 picture at zoom 1 and 4, drawing
// the same visible area again, panning and zooming; and, for the OpenGL view, the cost of a
// new effect output (rendered and uploaded once), which panning and zooming never pay.
//
// Needs a display for the OpenGL view (run under xvfb-run with Mesa); on a platform without
// OpenGL only the 2-D view is measured.
#include "CECustomScrollerView.h"
#include "CEImageEditorGLView.h"
#include "CEImageEditorView.h"
#include "CEScrollView.h"
#include "FakeEditorDocument.h"
#include "GLTiledTexture.h"

#include "imaging/CIContext.h"
#include "imaging/CIFilter.h"
#include "services/GLProbe.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLVersionFunctionsFactory>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

constexpr int pictureWidth = 4000, pictureHeight = 3000;
const QSize windowSize(1200, 800);

QImage makePicture()
{
    QImage img(pictureWidth, pictureHeight, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < pictureHeight; ++y) {
        uchar* p = img.scanLine(y);
        for (int x = 0; x < pictureWidth; ++x) {
            p[4 * x + 0] = uchar((x * 7 + y * 3) & 255);
            p[4 * x + 1] = uchar((x ^ y) & 255);
            p[4 * x + 2] = uchar((x * y / 97) & 255);
            p[4 * x + 3] = 255;
        }
    }
    return img;
}

// The picture and an effect on it (a colour adjustment, as a slider step would make).
struct Scene {
    PicturePtr picture = Picture::fromImage(makePicture());
    CIImagePtr effect(double saturation) const
    {
        auto filter = CIFilter::filterWithName(QStringLiteral("CIColorControls"));
        filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(CIImage::imageWithQImage(picture->firstBitmapRepresentation()->image())));
        filter->setValue(QStringLiteral("inputSaturation"), saturation);
        return filter->outputImage();
    }
};

Scene& scene()
{
    static Scene s;
    return s;
}

struct TwoD {
    FakeEditorDocument document;
    CEScrollView scrollView;
    CEImageEditorView* view = new CEImageEditorView;
    TwoD()
    {
        document.srcImageValue = scene().picture;
        view->setDocument(&document);
        scrollView.setWidget(view);
        scrollView.resize(windowSize);
        scrollView.show();
        (void)QTest::qWaitForWindowExposed(&scrollView);
    }
    void frame() { view->repaint(); }
};

// The OpenGL view, drawing one frame into its framebuffer on demand (Qt's composition of
// that framebuffer into the window is a fixed cost of its own, left out).
class BenchGLView : public CEImageEditorGLView {
public:
    void drawFrame()
    {
        makeCurrent();
        paintGL();
        // llvmpipe draws on the processor: finishing waits for the pixels.
        context()->functions()->glFinish();
        doneCurrent();
    }
};

struct GL {
    FakeEditorDocument document;
    CECustomScrollerView container;
    BenchGLView* view = new BenchGLView;
    GL()
    {
        document.srcImageValue = scene().picture;
        view->setDocument(&document);
        container.setDocumentView(view);
        container.resize(windowSize);
        container.show();
        (void)QTest::qWaitForWindowExposed(&container);
        view->setOutputImage(scene().effect(0.5), QRectF(0, 0, pictureWidth, pictureHeight));
    }
    void frame() { view->drawFrame(); }
};

// A triangle wave over 0 to 1 in steps of 0.01: pan positions that sweep back and forth.
double sweep(int i)
{
    const int phase = i % 200;
    return (phase <= 100 ? phase : 200 - phase) / 100.0;
}

// Frames of the 2-D view at the benchmark's zoom, `step` run before each.
template <class Step>
void twoDFrames(benchmark::State& state, Step step)
{
    TwoD two;
    two.view->setScaleFactor(double(state.range(0)));
    two.frame();
    int i = 0;
    for (auto _ : state) {
        step(two, i++);
        two.frame();
    }
}

void TwoDRedraw(benchmark::State& state)
{
    twoDFrames(state, [](TwoD&, int) {});
}

void TwoDPan(benchmark::State& state)
{
    twoDFrames(state, [](TwoD& two, int i) {
        QScrollBar* bar = two.scrollView.horizontalScrollBar();
        bar->setValue(int(sweep(i) * bar->maximum()));
    });
}

// Frames of the OpenGL view at the benchmark's zoom, `step` run before each. With
// `mustNotRender`, a frame that rendered the effect again fails the run.
template <class Step>
void glFrames(benchmark::State& state, Step step, bool mustNotRender = true)
{
    if (!GLProbe::canUseOpenGL()) {
        state.SkipWithError("no OpenGL on this display");
        return;
    }
    GL gl;
    const double zoom = double(state.range(0));
    gl.view->setScaleFactor(zoom);
    gl.frame();
    const int uploads = gl.view->uploadCount();
    int i = 0;
    for (auto _ : state) {
        step(gl, zoom, i++);
        gl.frame();
    }
    if (mustNotRender && gl.view->uploadCount() != uploads)
        state.SkipWithError("a frame rendered the effect again");
}

void GLRedraw(benchmark::State& state)
{
    glFrames(state, [](GL&, double, int) {});
}

void GLPan(benchmark::State& state)
{
    glFrames(state, [](GL& gl, double, int i) { gl.view->setOriginByPartPoint(QPointF(sweep(i), 0.5)); });
}

void GLZoom(benchmark::State& state)
{
    glFrames(state, [](GL& gl, double zoom, int i) { gl.view->setScaleFactor(i % 2 ? zoom : zoom * 1.2); });
}

// What a slider step of the effect costs: a new output, rendered and uploaded, then drawn.
void GLNewOutput(benchmark::State& state)
{
    glFrames(
        state,
        [](GL& gl, double, int i) {
            gl.view->setOutputImage(scene().effect(0.55 + (i % 10) * 0.05), QRectF(0, 0, pictureWidth, pictureHeight));
        },
        false);
}

// Uploading the rendered effect as textures, alone.
void GLUpload(benchmark::State& state)
{
    if (!GLProbe::canUseOpenGL()) {
        state.SkipWithError("no OpenGL on this display");
        return;
    }
    GL gl;
    const QImage pixels = CIContext().render(scene().effect(0.5), QRectF(0, 0, pictureWidth, pictureHeight));
    gl.view->makeCurrent();
    auto* functions = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(gl.view->context());
    GLTiledTexture texture;
    for (auto _ : state) {
        texture.upload(*functions, pixels);
        functions->glFinish();
    }
    texture.release(*functions);
    gl.view->doneCurrent();
}

// The effect's render alone, for comparison with GLNewOutput: the rest is the upload.
void EffectRender(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        const QImage pixels = CIContext().render(scene().effect(0.55 + (i++ % 10) * 0.05),
                                                 QRectF(0, 0, pictureWidth, pictureHeight));
        benchmark::DoNotOptimize(pixels.constBits());
    }
}

} // namespace

BENCHMARK(TwoDRedraw)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(TwoDPan)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(GLRedraw)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(GLPan)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(GLZoom)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(GLNewOutput)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GLUpload)->Unit(benchmark::kMillisecond);
BENCHMARK(EffectRender)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
