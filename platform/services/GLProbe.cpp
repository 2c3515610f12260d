/*
 * Builds the surface format for the OpenGL view and tests it by creating a temporary context and
 * making it current on an offscreen surface; the cheap checks come first, and the first failure
 * answers false.
 */
#include "GLProbe.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace GLProbe {

QSurfaceFormat compatibilityFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSwapInterval(1);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    return format;
}

namespace {

bool probe()
{
    // A call made before the application object exists fixes the answer at false for the whole
    // process, since canUseOpenGL keeps the first result.
    if (!qGuiApp)
        return false;
    const QString platform = QGuiApplication::platformName();
    if (platform.isEmpty() || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    QOpenGLContext context;
    context.setFormat(compatibilityFormat());
    if (!context.create())
        return false;
    // The driver may deliver another format than the one requested, so the checks read what was
    // made.
    const QSurfaceFormat made = context.format();
    // The view draws with the fixed-function pipeline: OpenGL ES and core profiles lack it.
    if (context.isOpenGLES() || made.profile() == QSurfaceFormat::CoreProfile
        || made.version() < qMakePair(2, 1))
        return false;
    QOffscreenSurface surface;
    surface.setFormat(made);
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return false;
    // Releases the context while the surface still exists: declared later, the surface is
    // destroyed first.
    context.doneCurrent();
    return true;
}

} // namespace

bool canUseOpenGL()
{
    static const bool usable = probe();
    return usable;
}

} // namespace GLProbe
