#pragma once

#include "GLIFAttributes.h"

#include "graphics/Picture.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <vector>

class QPainter;

// The base of every procedural generator. The effects engine asks a generator for its
// input keys and attribute description and for a picture of a size; the base reads the
// colour and background attributes all generators share, keeps the attributes of the
// last computing run so that a run in which only colours changed can recolour the
// previous values instead of computing them again, owns the value buffer of the cached
// raster generators and fills the background.
//
// A generator never seeds the random numbers: the window seeds them before each run, and
// each generator draws from Random::rand() in a fixed order, so that equal attributes,
// size and seed always give the same picture.
class GLIFCoreObject {
public:
    // The largest side, in pixels, a generator draws; larger or smaller than 1 gives no picture.
    static constexpr std::int64_t maximumSide = 16000;

    GLIFCoreObject();
    virtual ~GLIFCoreObject();
    GLIFCoreObject(const GLIFCoreObject&) = delete;
    GLIFCoreObject& operator=(const GLIFCoreObject&) = delete;

    // The generator's class name ("GLIF_Plasma"), by which the engine makes and keeps it.
    virtual QString className() const { return QStringLiteral("GLIFCoreObject"); }
    // Whether the generator keeps a value buffer and recolours from it (a cached raster one).
    virtual bool cachesValues() const { return false; }

    // A picture of width × height pixels drawn from the attributes, or a null picture.
    // When an image is given, its size (each side truncated) replaces width and height.
    // Sides below 1 or above maximumSide give a null picture and change nothing.
    PicturePtr GLIFOutputImage(const Picture* image, std::int64_t width, std::int64_t height,
                            const QVariantMap& attributes);

    QStringList GLIFQueryOutputKeys() const { return {}; }
    // The generator's own keys, then the shared keys it uses.
    QStringList GLIFQueryInputKeys() const;
    QVariantMap GLIFQueryAttributes() const;

    // Bytes of a value buffer for a picture of that size (8 per pixel).
    std::uint64_t GLIFQueryPrefetchBufferSizeForSize(QSizeF size) const;
    // The value buffer: one double per pixel, column by column (x × H + y).
    const std::vector<double>& GLIFPrefetchBuffer() const { return _prefetchBuffer; }
    // The attributes of the last computing run, with GLIFWidth and GLIFHeight.
    const QVariantMap& preAttr() const { return _preAttr; }
    bool needsUpdateCashe() const { return _bNeedUpdateCashe; }

    void GLIFWriteToPreAttr(const QVariantMap& attributes, std::int64_t width, std::int64_t height);
    // True when the values must be computed again: another size, or any attribute besides
    // the colour and background ones changed since the last computing run. The answer is
    // kept for the run.
    bool GLIFIsChangeAttributes(const QVariantMap& attributes, std::int64_t width, std::int64_t height);
    void GLIFUpdateCashe(const QVariantMap& attributes, std::int64_t width, std::int64_t height);

    // Draws the generator into the rectangle; the base fills the background.
    virtual void drawRect(QPainter& painter, const QRectF& rect);
    // Fills the rectangle with the background colour when the background is on.
    void drawBackgroundInRect(QPainter& painter, const QRectF& rect) const;

    // The shared colour and background values of the current run.
    std::int64_t colorScheme() const { return _iColorScheme; }
    double schemeKeyColor() const { return _schemeKeyColor; }
    double colorRangeMin() const { return _colorRangeMin; }
    double colorRangeMax() const { return _colorRangeMax; }
    bool usesBackColor() const { return _useBackColor; }
    QColor backColor() const { return _backColor; }

protected:
    // The generator's declared inputs, in the order of its input keys.
    virtual GLIFInputTable inputs() const { return {}; }
    // Sets the generator's own fields: each to its fallback, then from its key when present.
    virtual void readAttributes(const QVariantMap& attributes) { (void)attributes; }
    // Draws the picture at the size of this run; a null picture when it cannot.
    virtual PicturePtr generate(std::int64_t width, std::int64_t height);

    // Readers for a generator's own keys: the value from the attributes, pinned to the
    // declared range, or the fallback when the key is absent or holds no number.
    std::int64_t readInteger(const QVariantMap& attributes, const QString& key, std::int64_t fallback) const;
    double readDouble(const QVariantMap& attributes, const QString& key, double fallback) const;
    bool readBool(const QVariantMap& attributes, const QString& key, bool fallback) const;

    std::vector<double>& valueBuffer() { return _prefetchBuffer; }
    // Cached raster generators start out needing a computation.
    void setNeedsUpdateCashe(bool needed) { _bNeedUpdateCashe = needed; }

private:
    void readCommonAttributes(const QVariantMap& attributes);
    // Drops the values and the attributes they were computed from.
    void forgetValues();

    double _colorRangeMin = 0;
    double _colorRangeMax = 1;
    std::int64_t _iColorScheme = 0;
    double _schemeKeyColor = 0;
    bool _useBackColor = false;
    QColor _backColor;
    bool _bNeedUpdateCashe = false;
    std::vector<double> _prefetchBuffer;
    QVariantMap _preAttr;
};
