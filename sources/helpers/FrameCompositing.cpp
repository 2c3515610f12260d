// oneTBB first: Qt's `emit` macro breaks its headers.
#include <tbb/parallel_for.h>

#include "FrameCompositing.h"

#include "foundation/PropertyList.h"
#include "foundation/ResourceLocator.h"
#include "imaging/CIContext.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QString descriptionKey = QStringLiteral("Description");
const QString entryListKey = QStringLiteral("EntryList");

// The parsed "Borders" list, kept once it has been read.
std::optional<QVariantMap>& keptBorders()
{
    static std::optional<QVariantMap> borders;
    return borders;
}

// Reads the list at the first call and returns the kept one afterwards. A file that does not hold
// a dictionary is not kept either, so each further call reads it again and logs the warning again.
// The reference is to the static optional itself, so a reset empties it for whoever still holds
// it.
const std::optional<QVariantMap>& loadedBorders()
{
    std::optional<QVariantMap>& borders = keptBorders();
    if (!borders) {
        const QString path
            = ResourceLocator::pathForResource(QStringLiteral("Borders"), QStringLiteral("plist"));
        if (!path.isEmpty()) {
            QString error;
            const QVariant list = PropertyList::readFile(path, &error);
            if (list.typeId() == QMetaType::QVariantMap)
                borders = list.toMap();
            else
                qWarning("%s", qPrintable(error));
        }
    }
    return borders;
}

bool isUsableSize(const QSizeF& size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0
        && size.height() > 0;
}

bool isFinite(double value)
{
    return std::isfinite(value);
}

} // namespace

std::optional<QVariantMap> getBordersDesc()
{
    const std::optional<QVariantMap>& borders = loadedBorders();
    if (!borders)
        return std::nullopt;
    const QVariant description = borders->value(descriptionKey);
    if (description.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return description.toMap();
}

std::optional<QVariantMap> getBorderDesc(const QString& name)
{
    const std::optional<QVariantMap> description = getBordersDesc();
    if (!description)
        return std::nullopt;
    const QVariant entry = description->value(name);
    if (entry.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return entry.toMap();
}

std::optional<QStringList> getBordersArray(const QString& category)
{
    if (category.isEmpty())
        return std::nullopt;
    const std::optional<QVariantMap>& borders = loadedBorders();
    if (!borders)
        return std::nullopt;
    // An "EntryList" that is missing or no dictionary becomes an empty map, and the type test
    // below then answers none. A category with an empty list differs: it gives an engaged, empty
    // QStringList.
    const QVariantMap entries = borders->value(entryListKey).toMap();
    const QVariant files = entries.value(category);
    if (files.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList names;
    for (const QVariant& file : files.toList()) {
        if (file.typeId() == QMetaType::QString)
            names << file.toString();
    }
    return names;
}

double getBorderEdge(int kind, const QString& name)
{
    // Indexed by BorderMarginKind, so the order must match that enum: 2 reads "top".
    static const char* const keys[] = { "left", "right", "top", "bottom" };
    if (kind < 0 || kind > 3)
        return 0.0;
    const std::optional<QVariantMap> entry = getBorderDesc(name);
    if (!entry)
        return 0.0;
    bool ok = false;
    const double value
        = entry->value(QStringLiteral("margins")).toMap().value(QLatin1String(keys[kind])).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

void forgetBordersDescriptionForTesting()
{
    keptBorders().reset();
}

PicturePtr applyBorderImage(const BorderComposition& c)
{
    if (!c.picture || !c.frame)
        return nullptr;
    const QSizeF a = c.picture->size();
    const QSizeF b = c.frame->size();
    if (!isUsableSize(a) || !isUsableSize(b) || !isFinite(c.pictureScale) || !isFinite(c.magnification)
        || !(c.magnification > 0) || !isFinite(c.origin.x()) || !isFinite(c.origin.y()) || !isFinite(c.inset))
        return nullptr;

    // The frame fitted into the picture, and its place there.
    const bool wider = a.width() / a.height() > b.width() / b.height();
    // A picture of 1000 × 500 with a square 300 × 300 frame is wider, so the height decides: fw =
    // fh = 500, ox = 250, oy = 0. The frame keeps its proportions and is centred in the picture.
    const double fw = wider ? a.height() * b.width() / b.height() : a.width();
    const double fh = wider ? a.height() : a.width() * b.height() / b.width();
    const double ox = (a.width() - fw) * 0.5, oy = (a.height() - fh) * 0.5;

    const double m = c.magnification;
    const double frameW = fw * m, frameH = fh * m;
    QRectF opening(c.opening.x() * m, c.opening.y() * m, c.opening.width() * m, c.opening.height() * m);

    // A nudge that grows with the picture, against a reference page of 960 × 680.
    const double k = std::min(a.width() / 960.0, a.height() / 680.0);
    // Without a shadow these stay 0, whatever shadowMargin holds, and the canvas is exactly the
    // fitted frame times m.
    double sx = 0, sy = 0;
    if (c.shadow) {
        sx = c.shadowMargin.width();
        sy = c.shadowMargin.height();
        if (!isFinite(sx) || !isFinite(sy) || sx < 0 || sy < 0)
            return nullptr;
        opening.translate((k + sx) * 0.9, sy * 1.25);
    }

    const QSizeF canvasSize(frameW + 2 * sx, frameH + 2 * sy);
    if (!isUsableSize(canvasSize) || canvasSize.width() > maximumPixelSide
        || canvasSize.height() > maximumPixelSide)
        return nullptr;
    // The fraction is cut off: a canvas 500.7 wide gets 500 pixels. drawBand's scale squeezes the
    // 500.7 units into them, and the finished picture still reports 500.7. A side below one unit
    // has no pixels and is refused.
    const QSize pixels(int(canvasSize.width()), int(canvasSize.height()));
    if (pixels.isEmpty())
        return nullptr;

    // Subtracting ox and oy puts the picture's middle under the frame when origin is (0, 0).
    // canvasSize.height() - frameH is 2 * sy, so the vertical margin comes to 1.25 * sy, the same
    // as the opening's shift above.
    const QRectF pictureRect(k + sx + m * (c.origin.x() - ox),
        (canvasSize.height() - frameH) - 0.75 * sy + m * (c.origin.y() - oy), a.width() * c.pictureScale * m,
        a.height() * c.pictureScale * m);
    // With frameW = 400 and inset = 0.2, dx is 20 and the frame is drawn 360 wide; a negative
    // inset enlarges it.
    const double dx = 0.25 * frameW * c.inset, dy = 0.25 * frameH * c.inset;
    const QRectF frameRect = QRectF(sx, 1.2 * sy, frameW, frameH).adjusted(dx, dy, -dx, -dy);
    PicturePtr shadow;
    if (c.shadow) {
        // A failed render only leaves the shadow out; the canvas keeps the margin made for it.
        const QImage rendered = CIContext().render(c.shadow, c.shadow->extent());
        if (!rendered.isNull())
            shadow = Picture::fromImage(rendered);
    }

    QImage bitmap(pixels, canvasFormat);
    if (bitmap.isNull())
        return nullptr;
    // Taken once, before any band runs: bits() may detach the image, so the parallel bands share
    // this pointer instead of calling it themselves.
    uchar* const bits = bitmap.bits();
    const qsizetype stride = bitmap.bytesPerLine();
    // Drawing one band of canvas rows, in the canvas's y-up points.
    const auto drawBand = [&](int top, int rows) {
        // Wraps the bitmap's own rows without copying or owning them. A new QImage is
        // uninitialised, hence the fill.
        QImage band(bits + top * stride, pixels.width(), rows, stride, canvasFormat);
        band.fill(Qt::transparent);
        QPainter painter(&band);
        // Puts y = 0 at the bottom edge of the whole canvas: with 300 rows and top = 128, the
        // origin lies 172 rows below the band's first row. Each band thus draws the same scene,
        // cut at its own edges.
        painter.translate(0, pixels.height() - top);
        painter.scale(pixels.width() / canvasSize.width(), -pixels.height() / canvasSize.height());
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // The picture shows only through the opening.
        painter.save();
        painter.setClipRect(opening);
        c.picture->drawInRect(painter, pictureRect);
        painter.restore();
        if (shadow)
            shadow->drawInRect(painter, QRectF(QPointF(0, 0), canvasSize));
        c.frame->drawInRect(painter, frameRect);
    };
    // Bitmaps are only read while the bands are drawn, so bands can be drawn side by side;
    // a vector drawing is played in one pass.
    const auto isBitmap = [](const PicturePtr& picture) {
        const ImageRepPtr best = picture->bestRepresentation();
        return best && best->isBitmap();
    };
    constexpr int bandRows = 128;
    if (isBitmap(c.picture) && isBitmap(c.frame)) {
        // Rounds up: 300 rows give 3 bands of 128, 128 and 44. No two bands share a row, so they
        // write without a lock.
        const int bands = (pixels.height() + bandRows - 1) / bandRows;
        tbb::parallel_for(0, bands, [&](int index) {
            const int top = index * bandRows;
            drawBand(top, std::min(bandRows, pixels.height() - top));
        });
    } else {
        drawBand(0, pixels.height());
    }
    return Picture::fromImage(bitmap, canvasSize);
}
