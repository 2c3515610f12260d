// Draws the program's resource pictures, and the property lists that describe them, into
// the resources folder given on the command line. Everything is drawn from fixed seeds, so
// every run writes the same pictures.
//
//   lumitrope_resource_tool [--contact-sheet FILE] <resources folder>
// oneTBB first: Qt's `emit` macro breaks its headers.
#include <tbb/task_group.h>

#include "ContactSheet.h"
#include "ListPictures.h"
#include "WindowPictures.h"
#include "ResourceKinds.h"
#include "ResourceOutput.h"
#include "SamplePicture.h"
#include "ZoomSliderPictures.h"

#include "foundation/PropertyList.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

// Returns the exit code for a wrong command line, 2, which main passes on; failures while working
// give 1.
int usage(const char* program)
{
    std::fprintf(stderr, "usage: %s [--contact-sheet FILE] <resources folder>\n", program);
    return 2;
}

// Turns the list into XML and stores it under the given file name. Empty XML counts as a failure
// and is reported with the converter's message; otherwise the result is that of the output object.
bool writeList(ResourceOutput& out, const QString& file, const QVariant& list)
{
    QString error;
    const QByteArray xml = PropertyList::toXml(list, &error);
    if (xml.isEmpty()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(file), qPrintable(error));
        return false;
    }
    return out.data(file, xml);
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to be set before QGuiApplication is constructed, because the platform plugin is chosen
    // there. With offscreen the tool also runs on machines without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString folder, contactSheet;
    const QStringList arguments = QGuiApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        // An option without a value falls through to usage: the second test refuses anything that
        // starts with two dashes. A second folder is refused as well, since folder is no longer
        // empty.
        if (arguments[i] == QLatin1String("--contact-sheet") && i + 1 < arguments.size())
            contactSheet = arguments[++i];
        else if (folder.isEmpty() && !arguments[i].startsWith(QLatin1String("--")))
            folder = arguments[i];
        else
            return usage(argv[0]);
    }
    if (folder.isEmpty())
        return usage(argv[0]);
    const QDir root(folder);
    // Creates the folder along with any absent parents, and also succeeds if it already exists.
    if (!root.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();

    ResourceOutput out(root);
    // Drawn once and used three times: saved as a picture of its own, then only read by the mask
    // and border tasks.
    const QImage fish = drawFish();
    const QString application = QStringLiteral("Application");
    // No result is checked at these calls; out.failed() is asked once, after the lists are
    // written.
    out.png(QStringLiteral("fish.png"), application, fish);
    out.png(QStringLiteral("masks_plashka.png"), application, drawCatalogueCellBackdrop());
    out.png(QStringLiteral("zoomSliderLeft.png"), application, drawZoomSliderLeft());
    out.png(QStringLiteral("zoomSliderFill.png"), application, drawZoomSliderFill());
    out.png(QStringLiteral("zoomSliderRight.png"), application, drawZoomSliderRight());
    out.png(QStringLiteral("zoomSliderKnob.png"), application, drawZoomSliderKnob());
    out.png(QStringLiteral("small_squaredot.png"), application, drawSmallSquareDot());
    out.png(QStringLiteral("small_pricel.png"), application, drawSmallPricel());
    out.png(QStringLiteral("small_crop.png"), application, drawSmallCrop());
    out.png(QStringLiteral("filtersTableViewSeparatorGradientImage.png"), application, drawSeparatorGradient());
    out.png(QStringLiteral("bottomGradientPad.png"), application, drawBottomGradientPad());
    for (const std::vector<NamedPicture>& pictures : { drawCursorPictures(), drawToolbarPictures() })
        for (const NamedPicture& picture : pictures)
            out.png(picture.name + QStringLiteral(".png"), application, picture.image);

    // Filled by one task each and declared outside the group, because the tasks capture them by
    // reference. They may be read only after kinds.wait().
    MaskResources masks;
    BorderResources borders;
    // The seven tasks may run at the same time and in any order, and they all receive the same
    // out, so whatever they call on it must allow concurrent use.
    tbb::task_group kinds;
    kinds.run([&] { drawGlassTextures(out); });
    kinds.run([&] { drawShadingMaterials(out); });
    kinds.run([&] { drawBrushes(out); });
    kinds.run([&] { drawGradients(out); });
    kinds.run([&] { drawBackgrounds(out); });
    kinds.run([&] { masks = drawMasks(out, fish); });
    kinds.run([&] { borders = drawBorders(out, fish); });
    kinds.wait();

    // The frame descriptions of the masks, mask frames and borders share one list.
    QVariantMap descriptions = borders.descriptions;
    // Inserting an existing key into a QVariantMap would silently replace its value, so a name
    // used by both a mask and a border stops the run before either property list is written.
    for (auto it = masks.descriptions.cbegin(); it != masks.descriptions.cend(); ++it) {
        if (descriptions.contains(it.key())) {
            std::fprintf(stderr, "two resource pictures are named %s\n", qPrintable(it.key()));
            return 1;
        }
        descriptions.insert(it.key(), it.value());
    }
    bool written = writeList(out, QStringLiteral("Borders.plist"),
        QVariantMap { { QStringLiteral("EntryList"), borders.entryList },
            { QStringLiteral("Description"), descriptions } });
    // The call stands left of && so that this list is attempted even if the first one failed, and
    // both errors get reported in one run.
    written = writeList(out, QStringLiteral("LMImageWellMaskList.plist"),
                  QVariantMap { { QStringLiteral("List"), masks.maskList } })
        && written;
    if (!written || out.failed())
        return 1;
    // Taken here so that the printed time covers the pictures and lists but not the optional
    // contact sheet.
    const qint64 drawingTime = timer.elapsed();

    if (!contactSheet.isEmpty()) {
        // The tasks finish in no fixed order, so the groups are named here in a set sequence.
        const QStringList order { application, QStringLiteral("Glass Textures"),
            QStringLiteral("Shading Materials"), QStringLiteral("Brushes"), QStringLiteral("Gradients"),
            QStringLiteral("Backgrounds"), QStringLiteral("Masks"), QStringLiteral("Mask Frames"),
            QStringLiteral("Borders: Borders"), QStringLiteral("Borders: Frames"),
            QStringLiteral("Borders: Paintable Frames") };
        const QImage sheet = drawContactSheet(out.written(order));
        // Naming the format makes the sheet a PNG whatever extension the given file has.
        if (!sheet.save(contactSheet, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(contactSheet));
            return 1;
        }
    }
    std::printf("resource pictures drawn in %lld ms\n", static_cast<long long>(drawingTime));
    return 0;
}
