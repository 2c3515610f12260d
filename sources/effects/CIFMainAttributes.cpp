// Turning the parameter panel's values into the values filters take, and the vector
// helpers of the panel's controls.
#include "CIFMain.h"

#include "CIFilterAdditions.h"
#include "Geometry.h"
#include "ImageExtensions.h"

#include "imaging/CIFilterConstants.h"
#include "imaging/CIGeometry.h"

#include <QColor>
#include <QTransform>

#include <cmath>

namespace {

// Each of these two entries holds a map from input name to changes: CIFVectors gives new
// components by index, as in {"0": 12}, and CIFOffsets gives a "radius" and an "angle".
const QString vectorsKey = QStringLiteral("CIFVectors");
const QString offsetsKey = QStringLiteral("CIFOffsets");

// Picture inputs that keep their own size; any other picture input of a filter that also
// takes the document's picture is stretched over it.
bool keepsOwnSize(const QString& key)
{
    return key == QLatin1String("inputImage") || key == QLatin1String("inputShadingImage")
        || key == QLatin1String("inputTexture") || key == QLatin1String("inputGradientImage");
}

bool isGeneratorKey(const QString& key)
{
    return key == QLatin1String("GLIFRandomSeed") || key == QLatin1String("GLIFBrush");
}

// These filters get their inputExtent from the document's picture at the end of prepareAttributes,
// whatever the panel sent.
bool isTransitionWithExtent(const QString& name)
{
    static const QStringList transitions{
        QStringLiteral("CICopyMachineTransition"), QStringLiteral("CIFlashTransition"),
        QStringLiteral("CIPageCurlTransition"),    QStringLiteral("CIRippleTransition"),
        QStringLiteral("CISwipeTransition"),
    };
    return transitions.contains(name);
}

bool isPoint(const QVariant& value)
{
    return value.typeId() == QMetaType::QPointF || value.typeId() == QMetaType::QPoint;
}

// Compares the exact type, so a point or a list that could be converted to a vector doesn't count
// as one.
bool isVector(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<CIVector>();
}

// The engine image of a picture value (a picture or an engine image); null for anything else.
CIImagePtr engineImageOf(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<CIImagePtr>())
        return value.value<CIImagePtr>();
    if (value.metaType() == QMetaType::fromType<PicturePtr>())
        return lumitrope::coreImage(value.value<PicturePtr>());
    return nullptr;
}

bool isPicture(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<CIImagePtr>() || value.metaType() == QMetaType::fromType<PicturePtr>();
}

// Raises a number whose magnitude lies below `least` to `replacement`.
void raiseSmallNumber(QVariantMap& values, const QString& key, double least, double replacement)
{
    // The test is on the magnitude: with a least value of 1, both 0.4 and -0.4 become the
    // replacement, while -3 stays. A value that isn't a number reads as 0 and is replaced too; a
    // missing key stays missing.
    const auto it = values.find(key);
    if (it != values.end() && std::abs(it.value().toDouble()) < least)
        it.value() = replacement;
}

} // namespace

// Reads the picture back from the filter, so CIFApplyFilter has to set it before it calls
// prepareAttributes. The key is checked first because some filters take no picture.
CIImagePtr CIFMain::currentInputImage() const
{
    if (!_CIFilterInstance || !_CIFilterInstance->inputKeys().contains(kCIInputImageKey))
        return nullptr;
    return _CIFilterInstance->valueForKey(kCIInputImageKey).value<CIImagePtr>();
}

// Works against the cached instance and _currFilterName, which must already belong to the filter
// about to run. An input left out of the result isn't reset: the instance keeps the value from its
// defaults or an earlier run. Without an instance there are no descriptions, and values are sorted
// by their own type and key alone.
QVariantMap CIFMain::prepareAttributes(const CIFAttributes& attributes) const
{
    const QVariantMap descriptions = _CIFilterInstance ? lumitrope::fixedAttributes(*_CIFilterInstance) : QVariantMap();
    const QStringList inputKeys = _CIFilterInstance ? _CIFilterInstance->inputKeys() : QStringList();
    const bool takesPicture = descriptions.contains(kCIInputImageKey);
    const CIImagePtr picture = currentInputImage();
    const QRectF pictureExtent = picture ? picture->extent() : QRectF();

    QVariantMap result;
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        const QString& key = it.key();
        const QVariant& value = it.value();
        const QVariantMap description = descriptions.value(key).toMap();

        // Must come before the inputTransform test further down, which would otherwise drop the
        // transform of a filter that does take one.
        if (description.value(kCIAttributeClass).toString() == kCIClassTransform) {
            result.insert(key, value);
        } else if (description.value(kCIAttributeType).toString() == kCIAttributeTypePosition) {
            // A position that is neither a point nor a vector is left out, so the filter keeps the
            // one it has.
            if (isPoint(value))
                result.insert(key, QVariant::fromValue(CIVector::vectorWithCGPoint(value.toPointF())));
            else if (isVector(value))
                result.insert(key, value);
        } else if (value.typeId() == QMetaType::QColor) {
            // Converting first lets a colour given as HSV or CMYK yield proper red, green and blue
            // parts; an invalid colour is left out.
            const QColor rgb = value.value<QColor>().toRgb();
            if (rgb.isValid())
                result.insert(key, QVariant::fromValue(CIColor(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF())));
        } else if (isGeneratorKey(key) || key == QLatin1String("inputTransform")) {
            // Generator keys never reach a filter; a transform for an input that takes none
            // is dropped too.
        } else if (key == vectorsKey) {
            // Starts from the vector the filter holds now and replaces only the named components:
            // (1, 2, 3) with {"1": 9} becomes (1, 9, 3). The length stays the filter's own, so an
            // index past the end has no effect.
            const QVariantMap byInput = value.toMap();
            for (auto input = byInput.cbegin(); input != byInput.cend(); ++input) {
                const QVariantMap components = input.value().toMap();
                std::vector<double> values;
                if (inputKeys.contains(input.key()))
                    values = _CIFilterInstance->valueForKey(input.key()).value<CIVector>().values();
                for (std::size_t i = 0; i < values.size(); ++i) {
                    const auto component = components.constFind(QString::number(i));
                    if (component != components.cend())
                        values[i] = component.value().toDouble();
                }
                result.insert(input.key(), QVariant::fromValue(CIVector(std::move(values))));
            }
        } else if (key == offsetsKey) {
            const QVariantMap byInput = value.toMap();
            for (auto input = byInput.cbegin(); input != byInput.cend(); ++input) {
                const QVariantMap parts = input.value().toMap();
                double radius = 0, angle = 0;
                // The starting offset is the vector already placed in the result for this input,
                // or radius 0 and angle 0 when there is none. A part that isn't given keeps its
                // starting value.
                const QVariant current = result.value(input.key());
                if (isVector(current)) {
                    const CIVector offset = current.value<CIVector>();
                    decart_to_polar(offset.X(), offset.Y(), &radius, &angle);
                }
                if (parts.contains(QStringLiteral("radius")))
                    radius = parts.value(QStringLiteral("radius")).toDouble();
                if (parts.contains(QStringLiteral("angle")))
                    angle = parts.value(QStringLiteral("angle")).toDouble();
                // Back to x and y, with the angle in radians: radius 10 and angle 0 give (10, 0).
                result.insert(input.key(),
                              QVariant::fromValue(CIVector{radius * std::cos(angle), radius * std::sin(angle)}));
            }
        } else if (isPicture(value)) {
            // A picture value with no engine image is skipped, so the filter never receives a null
            // picture from here.
            CIImagePtr image = engineImageOf(value);
            if (!image)
                continue;
            // A second picture (a target, background, mask or displacement) covers the
            // document's picture, whatever its own size; an unbounded picture stays as it is.
            if (!keepsOwnSize(key) && takesPicture && !CIRectIsInfinite(pictureExtent))
                image = LMAdditional::imageTransformedToRect(image, pictureExtent);
            result.insert(key, QVariant::fromValue(image));
        } else {
            // Numbers, strings and vectors for inputs not described as positions pass through
            // unchanged.
            result.insert(key, value);
        }
    }

    // Inputs that some filters mishandle.
    if (isTransitionWithExtent(_currFilterName)) {
        // Runs after the loop so that it overwrites any inputExtent copied from the panel. With no
        // picture the extent is an empty rectangle at the origin.
        result.insert(QStringLiteral("inputExtent"), QVariant::fromValue(CIVector::vectorWithCGRect(
                                                         picture ? pictureExtent : QRectF(0, 0, 0, 0))));
    } else if (_currFilterName == QLatin1String("CIKaleidoscope")
               || _currFilterName == QLatin1String("CITriangleKaleidoscope")) {
        raiseSmallNumber(result, QStringLiteral("inputCount"), 1.0, 1.0);
    } else if (_currFilterName == QLatin1String("CITorusLensDistortion")) {
        raiseSmallNumber(result, QStringLiteral("inputRefraction"), 0.0001, 0.0001);
    }
    return result;
}

// --- Vectors and points ---

CIVector CIFMain::CIFMergeCIVectorWithComponentNum(qint64 index, double value, const CIVector& vector) const
{
    // Changes a copy and returns it; an index that is negative or past the end gives back the same
    // components.
    std::vector<double> values = vector.values();
    if (index >= 0 && index < qint64(values.size()))
        values[std::size_t(index)] = value;
    return CIVector(std::move(values));
}

QPointF CIFMain::CIFValueForCIVector(const CIVector& vector) const
{
    return vector.CGPointValue();
}

CIVector CIFMain::CIFVectorFromPointValue(const QPointF& point) const
{
    return CIVector::vectorWithCGPoint(point);
}

CIVector CIFMain::CIFMergeNewPointValue(const QPointF& point, const QVariant& oldValue) const
{
    // Only x and y are replaced and the rest of the old value is kept: point (5, 6) merged into
    // (1, 2, 3) gives (5, 6, 3), and into (1, 2, 3, 4) gives (5, 6, 3, 4). An old value that was
    // itself a point gives two components.
    if (isPoint(oldValue))
        return CIVector{point.x(), point.y()};
    const CIVector old = oldValue.value<CIVector>();
    if (isVector(oldValue) && old.count() == 2)
        return CIVector{point.x(), point.y()};
    if (isVector(oldValue) && old.count() == 3)
        return CIVector{point.x(), point.y(), old.Z()};
    // Old values not matched above end here too, so the result then has four components.
    return CIVector{point.x(), point.y(), old.Z(), old.W()};
}
