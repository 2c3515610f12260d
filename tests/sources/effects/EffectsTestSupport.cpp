#include "EffectsTestSupport.h"

#include "imaging/CIFilterConstants.h"

#include <QTransform>

namespace effectstest {

namespace {

CIImagePtr buildWidth(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    // With no picture set there is no output, and the extent below is not asked of a null pointer.
    if (!image)
        return nullptr;
    // The cut starts at the origin and not at the image's own corner. An image of 40 × 30 at the
    // origin becomes 10 × 30 with the default width.
    return image->imageByCroppingToRect(QRectF(0, 0, in.number(QStringLiteral("inputWidth")), image->extent().height()));
}

CIImagePtr buildIdentity(const CIFilterValues& in)
{
    return in.image(kCIInputImageKey);
}

CIImagePtr buildNothing(const CIFilterValues&)
{
    return nullptr;
}

// Looks at none of its inputs, so it gives an image even when nothing has been set.
CIImagePtr buildPattern(const CIFilterValues&)
{
    return CIImage::imageWithColor(CIColor(1, 0, 0, 1));
}

// Scales about the origin: an image of 40 × 30 there becomes 20 × 15.
CIImagePtr buildHalfSize(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    return image ? image->imageByApplyingTransform(QTransform::fromScale(0.5, 0.5)) : nullptr;
}

// The key serves as the label too, which keeps the declarations below short.
CIFilterInput position(const QString& key, CIVector value = CIVector{150, 150})
{
    return CIFilterInput::vector(key, key, kCIAttributeTypePosition, value);
}

CIFilterInput number(const QString& key, double value)
{
    return CIFilterInput::number(key, key, kCIAttributeTypeScalar, value);
}

} // namespace

void registerTestFilters()
{
    // Only the three filters that bear engine names get this display name; the LMTest ones set
    // none.
    const QString standIn = QStringLiteral("Stand-in");
    const QStringList categories{kCICategoryStillImage};
    ensureFilter({.name = QStringLiteral("LMTestWidth"),
                  .categories = categories,
                  .inputs = {CIFilterInput::image(), number(QStringLiteral("inputWidth"), 10).range(0, 1000)},
                  .build = buildWidth});
    // The picture passes through unchanged, so setting the other inputs does not affect the
    // output. The offset's components differ, 3 and 4, so swapped axes would show.
    ensureFilter({.name = QStringLiteral("LMTestProbe"),
                  .categories = categories,
                  .inputs = {CIFilterInput::image(), position(QStringLiteral("inputCenter")),
                             CIFilterInput::color(QStringLiteral("inputColor"), QStringLiteral("Color"), CIColor(1, 1, 1, 1)),
                             CIFilterInput::transform(QStringLiteral("inputTransform"), QStringLiteral("Transform"), QTransform()),
                             number(QStringLiteral("inputScale"), 1),
                             CIFilterInput::image(QStringLiteral("inputTargetImage")),
                             CIFilterInput::image(QStringLiteral("inputShadingImage")),
                             CIFilterInput::vector(QStringLiteral("inputOffset"), QStringLiteral("Offset"),
                                                   kCIAttributeTypeOffset, CIVector{3, 4})},
                  .build = buildIdentity});
    ensureFilter({.name = QStringLiteral("LMTestPattern"),
                  .categories = categories,
                  .inputs = {position(QStringLiteral("inputCenter")), CIFilterInput::image(QStringLiteral("inputTargetImage"))},
                  .build = buildPattern});
    ensureFilter({.name = QStringLiteral("LMTestNothing"),
                  .categories = categories,
                  .inputs = {CIFilterInput::image()},
                  .build = buildNothing});
    // All default components differ, so a mix-up of axes or points shows. The radius stands
    // between the two positions, so they are not neighbours in the input list.
    ensureFilter({.name = QStringLiteral("LMTestPoints"),
                  .categories = categories,
                  .inputs = {CIFilterInput::image(), position(QStringLiteral("inputPoint0"), CIVector{10, 20}),
                             number(QStringLiteral("inputRadius"), 5),
                             CIFilterInput::vector(QStringLiteral("inputPoint1"), QStringLiteral("Point"),
                                                   kCIAttributeTypePosition3, CIVector{30, 40, 50})},
                  .build = buildIdentity});

    ensureFilter({.name = QStringLiteral("CIFAffineTransform2Filter"),
                  .displayName = standIn,
                  .categories = categories,
                  .inputs = {CIFilterInput::image()},
                  .build = buildHalfSize});
    ensureFilter({.name = QStringLiteral("CIVignette"),
                  .displayName = standIn,
                  .categories = categories,
                  .inputs = {CIFilterInput::image(), number(QStringLiteral("inputIntensity"), 0).range(-1, 1)},
                  .build = buildIdentity});
    // The two coefficient vectors have ten components and a null attribute type, unlike the
    // position beside them. The build function ignores all three.
    ensureFilter({.name = QStringLiteral("CIColorCrossPolynomial"),
                  .displayName = standIn,
                  .categories = categories,
                  .inputs = {CIFilterInput::image(),
                             CIFilterInput::vector(QStringLiteral("inputRedCoefficients"), QStringLiteral("Red"),
                                                   QString(), CIVector{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                             CIFilterInput::vector(QStringLiteral("inputGreenCoefficients"), QStringLiteral("Green"),
                                                   QString(), CIVector{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}),
                             position(QStringLiteral("inputCenter"))},
                  .build = buildIdentity});
}

QImage bitmapOf(const PicturePtr& picture)
{
    // A null picture, or one without a bitmap, gives a null image, which opaqueBounds() measures
    // as empty. The fixed format makes pixels comparable whatever the source used.
    const auto bitmap = picture ? picture->firstBitmapRepresentation() : nullptr;
    return bitmap ? bitmap->image().convertToFormat(QImage::Format_RGBA8888_Premultiplied) : QImage();
}

QRect opaqueBounds(const QImage& bitmap)
{
    // Starts null, which a union ignores. Bitmap rows count from the top, so they are turned over:
    // in a bitmap 10 high, row 0 lands at y = 9.
    QRect bounds;
    for (int row = 0; row < bitmap.height(); ++row)
        for (int x = 0; x < bitmap.width(); ++x)
            if (qAlpha(bitmap.pixel(x, row)) >= 128)
                bounds |= QRect(x, bitmap.height() - 1 - row, 1, 1);
    return bounds;
}

LogCapture::LogCapture()
{
    // Emptied here and not in the destructor, so the messages stay readable after a capture ends,
    // until the next one starts.
    lines().clear();
    // Qt takes a plain function pointer, so the lambda can capture nothing and has to reach the
    // list through a static function. Messages are kept here and not passed on to the previous
    // handler.
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        lines() << message;
    });
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous_);
}

QStringList& LogCapture::lines()
{
    static QStringList captured;
    return captured;
}

} // namespace effectstest
