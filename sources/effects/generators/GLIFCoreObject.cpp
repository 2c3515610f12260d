/*
 * Runs a generator from attributes to picture and decides when values of the last run can be used
 * again. GLIFOutputImage settles the size, reads the attributes into members, runs the change test
 * if values are cached, and then calls generate. The test compares the attributes with the
 * snapshot in _preAttr and leaves its answer in _bNeedUpdateCashe. Keys that merely recolour are
 * left out of the comparison. A run that fails while values are cached drops the snapshot and the
 * buffer.
 */
#include "GLIFCoreObject.h"

#include "GLIFColorScheme.h"

#include <QDebug>
#include <QPainter>

#include <new>

namespace {

// The keys whose change only recolours the values of the last run.
const QString colourOnlyKeys[] = {
    GLIFKey::backgroundColor, GLIFKey::useBackgroundColor, GLIFKey::colorRangeMin,
    GLIFKey::colorRangeMax,   GLIFKey::colorScheme,        GLIFKey::schemeKeyColor,
};

} // namespace

GLIFCoreObject::GLIFCoreObject() = default;
GLIFCoreObject::~GLIFCoreObject() = default;

PicturePtr GLIFCoreObject::GLIFOutputImage(const Picture* image, std::int64_t width, std::int64_t height,
                                        const QVariantMap& attributes)
{
    // A given picture decides the size and the width and height arguments are ignored. Fractions
    // are cut off, so 99.9 becomes 99.
    if (image) {
        const QSizeF size = image->size();
        width = truncToInt64(size.width());
        height = truncToInt64(size.height());
    }
    // Checked after truncation, so a picture 0.5 wide is refused as 0. Returning here leaves the
    // attribute members and the snapshot of the last run unchanged.
    if (width < 1 || height < 1 || width > maximumSide || height > maximumSide) {
        qWarning().noquote() << QStringLiteral("%1: no picture of %2 × %3 pixels").arg(className()).arg(width).arg(height);
        return {};
    }
    // Both reads come before generate, which is handed just the size and so depends on members for
    // the rest.
    readCommonAttributes(attributes);
    readAttributes(attributes);
    try {
        // The snapshot is stored before the values exist, which is why both failure paths below
        // have to forget it.
        if (cachesValues())
            GLIFUpdateCashe(attributes, width, height);
        PicturePtr picture = generate(width, height);
        // Without this, the next run with the same attributes would find no change and rely on
        // values this run may not have finished.
        if (!picture && cachesValues())
            forgetValues();
        return picture;
    } catch (const std::bad_alloc&) {
        // A large picture can need more memory than there is: no picture, and the next
        // run computes afresh.
        qWarning().noquote() << QStringLiteral("%1: not enough memory for %2 × %3 pixels").arg(className()).arg(width).arg(height);
        forgetValues();
        return nullptr;
    }
}

void GLIFCoreObject::forgetValues()
{
    _prefetchBuffer = {};
    // An empty snapshot has no width or height, so the next change test reports a change whatever
    // the attributes are.
    _preAttr.clear();
    _bNeedUpdateCashe = true;
}

QStringList GLIFCoreObject::GLIFQueryInputKeys() const
{
    return GLIFAttributes::inputKeys(inputs());
}

QVariantMap GLIFCoreObject::GLIFQueryAttributes() const
{
    return GLIFAttributes::description(inputs());
}

std::uint64_t GLIFCoreObject::GLIFQueryPrefetchBufferSizeForSize(QSizeF size) const
{
    const std::int64_t width = truncToInt64(size.width());
    const std::int64_t height = truncToInt64(size.height());
    // Tested while still signed: a negative side would turn into a huge number in the cast below.
    if (width <= 0 || height <= 0)
        return 0;
    // One double per pixel: 640 × 480 with 8-byte doubles needs 2457600 bytes.
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * sizeof(double);
}

void GLIFCoreObject::GLIFWriteToPreAttr(const QVariantMap& attributes, std::int64_t width, std::int64_t height)
{
    _preAttr = attributes;
    // The size is stored beside the attributes, replacing entries under these two keys, so that
    // one map describes the whole run.
    _preAttr.insert(GLIFKey::width, QVariant::fromValue(static_cast<qlonglong>(width)));
    _preAttr.insert(GLIFKey::height, QVariant::fromValue(static_cast<qlonglong>(height)));
}

bool GLIFCoreObject::GLIFIsChangeAttributes(const QVariantMap& attributes, std::int64_t width, std::int64_t height)
{
    // Missing size keys mean that there is no snapshot yet, and that counts as a change.
    bool changed = !_preAttr.contains(GLIFKey::width) || !_preAttr.contains(GLIFKey::height)
        || _preAttr.value(GLIFKey::width).toLongLong() != width
        || _preAttr.value(GLIFKey::height).toLongLong() != height;
    if (!changed) {
        // Keys are removed from copies, so the snapshot and the caller's attributes stay complete.
        QVariantMap previous = _preAttr;
        QVariantMap current = attributes;
        previous.remove(GLIFKey::width);
        previous.remove(GLIFKey::height);
        for (const QString& key : colourOnlyKeys) {
            previous.remove(key);
            current.remove(key);
        }
        changed = !GLIFAttributes::equal(previous, current);
    }
    // The answer is kept as well as returned, so it can still be consulted after the snapshot has
    // been overwritten.
    _bNeedUpdateCashe = changed;
    return changed;
}

void GLIFCoreObject::GLIFUpdateCashe(const QVariantMap& attributes, std::int64_t width, std::int64_t height)
{
    // When nothing but colours changed, the snapshot keeps its older colours. That does not affect
    // later tests, which leave those keys out.
    if (GLIFIsChangeAttributes(attributes, width, height))
        GLIFWriteToPreAttr(attributes, width, height);
}

void GLIFCoreObject::drawRect(QPainter& painter, const QRectF& rect)
{
    drawBackgroundInRect(painter, rect);
}

void GLIFCoreObject::drawBackgroundInRect(QPainter& painter, const QRectF& rect) const
{
    // Nothing is painted unless the background is switched on and its colour is valid, so what
    // lies beneath stays visible.
    if (!_useBackColor || !_backColor.isValid())
        return;
    painter.save();
    painter.fillRect(rect, _backColor);
    painter.restore();
}

PicturePtr GLIFCoreObject::generate(std::int64_t, std::int64_t)
{
    // Produces no picture, whatever the size, and GLIFOutputImage passes that on as its result.
    return {};
}

std::int64_t GLIFCoreObject::readInteger(const QVariantMap& attributes, const QString& key,
                                         std::int64_t fallback) const
{
    // The fallback replaces an absent or unreadable value. A number outside the declared range is
    // pinned instead, and the fallback itself is not pinned.
    return GLIFAttributes::integerValue(attributes, key, inputs()).value_or(fallback);
}

double GLIFCoreObject::readDouble(const QVariantMap& attributes, const QString& key, double fallback) const
{
    return GLIFAttributes::doubleValue(attributes, key, inputs()).value_or(fallback);
}

bool GLIFCoreObject::readBool(const QVariantMap& attributes, const QString& key, bool fallback) const
{
    // Booleans have no range to pin to, so the input table is not consulted.
    return GLIFAttributes::boolValue(attributes, key).value_or(fallback);
}

void GLIFCoreObject::readCommonAttributes(const QVariantMap& attributes)
{
    // The scheme, key hue and background keep their values from the previous run when
    // absent; the hue range falls back to the whole circle.
    _iColorScheme = readInteger(attributes, GLIFKey::colorScheme, _iColorScheme);
    _schemeKeyColor = readDouble(attributes, GLIFKey::schemeKeyColor, _schemeKeyColor);
    // Constants serve as fallbacks here, so a range from an earlier run does not carry over.
    _colorRangeMin = readDouble(attributes, GLIFKey::colorRangeMin, 0.0);
    _colorRangeMax = readDouble(attributes, GLIFKey::colorRangeMax, 1.0);
    _useBackColor = readBool(attributes, GLIFKey::useBackgroundColor, _useBackColor);
    // A value that is not a valid QColor counts as absent, and the earlier colour stays.
    if (const auto colour = GLIFAttributes::colorValue(attributes, GLIFKey::backgroundColor))
        _backColor = *colour;
}
