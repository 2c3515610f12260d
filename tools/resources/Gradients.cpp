// Gradients: horizontal strips, read from left to right by the filters that map colours.
#include "Procedural.h"
#include "ResourceKinds.h"
#include "ResourceOutput.h"

using namespace proc;

namespace {

constexpr int width = 256;
constexpr int height = 32;

// Samples the ramp once for each column and repeats that colour down the strip, so the rows are
// identical and a reader may use whichever it likes.
QImage strip(const Ramp& ramp)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x) {
        // Dividing by 255 rather than 256 puts the last column at exactly 1.0, so both end stops
        // appear in the strip.
        const QRgb c = ramp.at(x / float(width - 1));
        for (int y = 0; y < height; ++y)
            image.setPixel(x, y, c);
    }
    return image;
}

} // namespace

void drawGradients(ResourceOutput& out)
{
    // Stops must be listed by rising position, because Ramp::at takes the first stop at or beyond
    // the value asked for. In Copper, column 51 is 51 / 255 = 0.2, halfway between the stops at
    // 0.0 and 0.4, which gives about (95, 42, 21).
    struct Named {
        const char* name;
        Ramp ramp;
    };
    const Named gradients[] = {
        { "Aurora",
            { { { 0.0f, QColor(8, 16, 48) }, { 0.35f, QColor(20, 110, 120) }, { 0.65f, QColor(80, 230, 150) },
                { 1.0f, QColor(230, 250, 210) } } } },
        { "Copper",
            { { { 0.0f, QColor(40, 14, 6) }, { 0.4f, QColor(150, 70, 36) }, { 0.75f, QColor(230, 150, 100) },
                { 1.0f, QColor(255, 228, 196) } } } },
        { "Fire",
            { { { 0.0f, QColor(0, 0, 0) }, { 0.3f, QColor(140, 10, 0) }, { 0.6f, QColor(250, 120, 0) },
                { 0.85f, QColor(255, 220, 60) }, { 1.0f, QColor(255, 255, 230) } } } },
        { "Forest",
            { { { 0.0f, QColor(16, 30, 12) }, { 0.4f, QColor(46, 96, 40) }, { 0.75f, QColor(150, 180, 80) },
                { 1.0f, QColor(240, 232, 170) } } } },
        { "Grayscale", { { { 0.0f, QColor(0, 0, 0) }, { 1.0f, QColor(255, 255, 255) } } } },
        { "Ocean",
            { { { 0.0f, QColor(2, 12, 40) }, { 0.4f, QColor(10, 70, 140) }, { 0.75f, QColor(40, 170, 200) },
                { 1.0f, QColor(210, 245, 240) } } } },
        { "Pastel",
            { { { 0.0f, QColor(250, 200, 210) }, { 0.33f, QColor(250, 235, 190) },
                { 0.66f, QColor(190, 235, 215) }, { 1.0f, QColor(195, 205, 250) } } } },
        { "Rainbow",
            { { { 0.0f, QColor(230, 30, 40) }, { 0.17f, QColor(250, 140, 20) },
                { 0.33f, QColor(250, 230, 40) }, { 0.5f, QColor(60, 190, 70) },
                { 0.67f, QColor(30, 150, 230) }, { 0.83f, QColor(70, 60, 200) },
                { 1.0f, QColor(150, 50, 180) } } } },
        { "Sepia",
            { { { 0.0f, QColor(30, 18, 8) }, { 0.5f, QColor(140, 100, 64) },
                { 1.0f, QColor(250, 236, 210) } } } },
        { "Sunset",
            { { { 0.0f, QColor(30, 20, 70) }, { 0.35f, QColor(170, 40, 100) },
                { 0.65f, QColor(250, 110, 60) }, { 1.0f, QColor(255, 220, 120) } } } },
    };
    const QString group = QStringLiteral("Gradients");
    // The name becomes the file name, so it must be unique in the table and hold only characters
    // that suit a path. Each strip is built just before it is handed over, so one image at a time
    // is needed here.
    for (const Named& g : gradients)
        out.png(QStringLiteral("Gradients/%1.png").arg(QLatin1String(g.name)), group, strip(g.ramp));
}
