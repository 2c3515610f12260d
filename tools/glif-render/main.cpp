// glif-render: draws a generator from its name, a size, a seed and attributes, the way the
// window runs it (seeded just before the run, starting from the declared defaults), and
// writes the picture as PNG or PDF.
//
//   glif-render GLIF_Plasma --size 1000x800 --seed 42 --attr GLIFShapesType=2 --out plasma.png
//
// The brush generator takes its brush from --brush FILE, else the resources' first brush
// ("Stroke 1" in "Brushes"), else a round brush of its own.

#include "GLIFAttributes.h"
#include "GLIFGeneratorClasses.h"

#include "foundation/Random.h"
#include "foundation/ResourceLocator.h"
#include "graphics/ImageRep.h"
#include "graphics/Picture.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Returns 2, so a caller can print the message and leave main in one statement. Exit code 2 stands
// for a mistake on the command line, while main returns 1 when a brush, the drawing or the writing
// fails. A null message prints the usage text alone.
int usage(const char* message)
{
    if (message)
        std::fprintf(stderr, "glif-render: %s\n", message);
    std::fprintf(stderr,
                 "usage: glif-render NAME [--size WxH] [--seed N] [--attr KEY=VALUE]... [--brush FILE]\n"
                 "                   --out FILE.png|FILE.pdf\n"
                 "       glif-render --list\n"
                 "VALUE is a number, YES/NO, or a colour #RRGGBB or #AARRGGBB.\n");
    return 2;
}

// Tries the forms in a fixed order: the words, then a colour, then whole and real numbers. An
// invalid QVariant means that none of them fits, and main turns it into a usage error. YES and NO
// match in any case, true and false only in lower case.
QVariant parseValue(const QString& text)
{
    if (text.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0 || text == QLatin1String("true"))
        return true;
    if (text.compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0 || text == QLatin1String("false"))
        return false;
    if (text.startsWith(QLatin1Char('#'))) {
        const QColor colour = QColor::fromString(text);
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    bool ok = false;
    // The whole number is tried before the real one so that "2" arrives as an int and "2.5" as a
    // double. A whole number too large for an int, such as 3000000000, fails here and becomes a
    // double.
    const int whole = text.toInt(&ok);
    if (ok)
        return whole;
    const double real = text.toDouble(&ok);
    return ok ? QVariant(real) : QVariant();
}

// A round brush, opaque in the middle and fading out to its edge.
PicturePtr roundBrush()
{
    QImage brush(96, 96, canvasFormat);
    brush.fill(Qt::transparent);
    for (int y = 0; y < brush.height(); ++y)
        for (int x = 0; x < brush.width(); ++x) {
            // Half a pixel is added to measure from pixel centres, which makes the brush
            // symmetric: column 0 gives -0.99 and column 95 gives 0.99.
            const double dx = (x + 0.5 - 48) / 48;
            const double dy = (y + 0.5 - 48) / 48;
            // The factor 1.5 makes the middle third of the radius (16 pixels) fully opaque. Two
            // thirds of the way out the value is 0.5, and from the radius outwards, corners
            // included, the clamp holds it at 0.
            const double fade = std::clamp(1.5 * (1 - std::sqrt(dx * dx + dy * dy)), 0.0, 1.0);
            brush.setPixelColor(x, y, QColor::fromRgbF(fade, fade, fade, fade));
        }
    return Picture::fromImage(brush);
}

// A file named by the user must load: its failure goes back through error instead of being hidden
// by another brush. The resource brush is optional, so whether it is missing or cannot be loaded,
// the drawn brush takes its place and error stays unset.
PicturePtr brushFor(const QString& file, QString* error)
{
    if (!file.isEmpty())
        return Picture::fromFile(file, error);
    const QString resource = ResourceLocator::pathForResource(QStringLiteral("Stroke 1"), QStringLiteral("png"),
                                                              QStringLiteral("Brushes"));
    if (!resource.isEmpty())
        if (PicturePtr brush = Picture::fromFile(resource))
            return brush;
    return roundBrush();
}

// Prefers the picture's first vector representation, whose PDF data goes to the file as it is and
// stays sharp at any scale. Only a picture without one is rendered to pixels and placed on a page
// of its own size.
bool writePDF(const Picture& picture, const QString& path)
{
    for (const ImageRepPtr& rep : picture.representations())
        if (auto vector = std::dynamic_pointer_cast<VectorImageRep>(rep)) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(vector->PDFRepresentation()) >= 0;
        }
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one point, so the rectangle drawn below, in the
    // picture's size, covers the page exactly. A 640 by 480 picture gives a page of 640 by 480
    // points.
    writer.setResolution(72);
    // ExactMatch keeps Qt from replacing the size with a standard paper size that is nearly the
    // same.
    writer.setPageSize(QPageSize(picture.size(), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    // Without this hint the PDF engine may store the image with lossy JPEG compression.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.drawImage(QRectF(QPointF(0, 0), picture.size()), picture.renderedImage());
    return painter.end();
}

} // namespace

// Checks the whole command line before any drawing starts, then draws once and writes once. The
// exit code is 0 for a written picture or the list, 1 for a failed run and 2 for wrong usage.
int main(int argc, char* argv[])
{
    // Has to come before the application object, which chooses its platform plugin when
    // constructed. A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == QLatin1String("--list")) {
        for (const QString& name : GLIFGeneratorClasses::names())
            std::printf("%s\n", qPrintable(name));
        return 0;
    }
    // The generator's name must come first, since its declared attributes supply the defaults that
    // the options then change.
    if (arguments.isEmpty() || arguments.first().startsWith(QLatin1String("--")))
        return usage("no generator named");

    const QString name = arguments.first();
    auto generator = GLIFGeneratorClasses::make(name);
    if (!generator)
        return usage("no generator of that name (try --list)");

    std::int64_t width = 640, height = 480;
    unsigned seed = 1;
    QString out;
    QString brushFile;
    // Starting from the defaults lets each --attr replace a single key while the others keep their
    // declared values.
    QVariantMap attributes = GLIFAttributes::defaults(generator->GLIFQueryAttributes());
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& option = arguments.at(i);
        // Past the end of the list value() gives an empty string, so --size, --seed or --attr as
        // the last word fails its own check below.
        const QString value = arguments.value(i + 1);
        if (option == QLatin1String("--size")) {
            const auto match = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(value);
            if (!match.hasMatch())
                return usage("--size takes WIDTHxHEIGHT");
            width = match.captured(1).toLongLong();
            height = match.captured(2).toLongLong();
        } else if (option == QLatin1String("--seed")) {
            bool ok = false;
            seed = value.toUInt(&ok);
            if (!ok)
                return usage("--seed takes a whole number");
        } else if (option == QLatin1String("--attr")) {
            const qsizetype equals = value.indexOf(QLatin1Char('='));
            // A position above 0 demands a key that is not empty: "=2" is refused, and so is a
            // text without any equals sign, where indexOf gives -1.
            const QVariant parsed = equals > 0 ? parseValue(value.mid(equals + 1)) : QVariant();
            if (!parsed.isValid())
                return usage("--attr takes KEY=VALUE");
            attributes.insert(value.left(equals), parsed);
        } else if (option == QLatin1String("--brush")) {
            brushFile = value;
        } else if (option == QLatin1String("--out")) {
            out = value;
        } else {
            return usage("unknown option");
        }
        // Steps over the value just used; the loop's own increment then reaches the next option.
        ++i;
    }
    // A missing --out leaves the name empty and is refused here too, before time is spent on
    // drawing.
    if (!out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)
        && !out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return usage("--out takes a .png or .pdf file");

    if (name == QLatin1String("GLIF_Dabs")) {
        QString error;
        const PicturePtr brush = brushFor(brushFile, &error);
        if (!brush) {
            std::fprintf(stderr, "glif-render: %s\n", qPrintable(error));
            return 1;
        }
        // Inserted after the options were read, so this brush and the seed below replace values
        // given for the same keys with --attr.
        attributes.insert(QStringLiteral("GLIFBrush"), QVariant::fromValue(brush));
    }
    attributes.insert(QStringLiteral("GLIFRandomSeed"), seed);
    QElapsedTimer timer;
    timer.start();
    // Seeding directly before the run keeps random numbers drawn during the setup from shifting
    // the generator's sequence. The timer covers the drawing alone, not loading the brush or
    // writing the file.
    Random::srand(seed);
    const PicturePtr picture = generator->GLIFOutputImage(nullptr, width, height, attributes);
    const qint64 elapsed = timer.elapsed();
    if (!picture) {
        std::fprintf(stderr, "glif-render: %s drew no picture\n", qPrintable(name));
        return 1;
    }
    const bool written = out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
        ? writePDF(*picture, out)
        : picture->renderedImage().save(out, "PNG");
    if (!written) {
        std::fprintf(stderr, "glif-render: cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s %lldx%lld seed %u: %lld ms\n", qPrintable(name), static_cast<long long>(width),
                static_cast<long long>(height), seed, static_cast<long long>(elapsed));
    return 0;
}
