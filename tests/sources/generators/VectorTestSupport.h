/*
 * Lets generator tests run a vector generator repeatably and inspect what it drew. runVector()
 * seeds and produces a picture; logOf() replays the picture's recording through a painter on a
 * DrawingLog, whose engine turns paint calls into DrawnItem entries. renderedPDF() and
 * differenceOf() serve the other route, comparing rendered pixels. runVector() and drawsOf() both
 * reseed the global Random sequence, so a number left over by a run must be read before drawsOf()
 * is called.
 */
#pragma once

#include "GLIFAttributes.h"
#include "GLIFCoreObject.h"
#include "GeneratorTestSupport.h"

#include "foundation/Random.h"
#include "graphics/ImageRep.h"
#include "graphics/Picture.h"

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// One thing a vector picture's recording draws, in picture coordinates (y up).
struct DrawnItem {
    enum class Kind { Fill, Stroke, Point };
    Kind kind;
    QPainterPath path;  // for a point: a path holding only the point
    QColor colour;      // the fill's brush or the stroke's pen colour
    QPen pen;           // the stroke's or point's whole pen
    Qt::FillRule rule;  // the fill's rule
};

// A paint device that draws nothing and keeps a list of what was drawn on it.
class DrawingLog : public QPaintDevice {
public:
    DrawingLog(double width, double height)
        : width_(width)
        , height_(height)
        , engine_(this)
    {
    }
    // Qt asks for the engine through a const method but changes it while painting, hence the cast.
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&engine_); }
    std::vector<DrawnItem> items;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // Metrics are whole numbers, so a fractional size is rounded up: 300.5 becomes 301. At 72
        // dots per inch one unit equals one point.
        switch (metric) {
        case PdmWidth: return static_cast<int>(std::ceil(width_));
        case PdmHeight: return static_cast<int>(std::ceil(height_));
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 72;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7fffffff;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claiming every feature makes QPainter pass paths and transforms on instead of emulating
        // them, so add() has to apply the transform itself.
        explicit Engine(DrawingLog* log)
            : QPaintEngine(AllFeatures)
            , log_(log)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        // Only the parts flagged as changed are taken over; the others keep their last value for
        // the drawing calls that follow.
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyTransform)
                transform_ = state.transform();
            if (state.state() & DirtyPen)
                pen_ = state.pen();
            if (state.state() & DirtyBrush)
                brush_ = state.brush();
        }
        void drawPath(const QPainterPath& path) override { add(path, true); }
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
        {
            QPainterPath path;
            path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
            path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
            // A polyline stays open and is not filled; the other modes are closed, so that the
            // stroke also runs along the last edge.
            if (mode != PolylineMode)
                path.closeSubpath();
            add(path, mode != PolylineMode);
        }
        void drawLines(const QLineF* lines, int count) override
        {
            QPainterPath path;
            for (int i = 0; i < count; ++i) {
                path.moveTo(lines[i].p1());
                path.lineTo(lines[i].p2());
            }
            // All lines of one call become a single stroke item, so item counts follow paint
            // calls, not segments.
            add(path, false);
        }
        void drawRects(const QRectF* rects, int count) override
        {
            QPainterPath path;
            for (int i = 0; i < count; ++i)
                path.addRect(rects[i]);
            add(path, true);
        }
        void drawPoints(const QPointF* points, int count) override
        {
            for (int i = 0; i < count; ++i) {
                QPainterPath path;
                // Unlike lines, each point gets an item of its own; the fill rule stored with it
                // has no meaning.
                path.moveTo(toPicture().map(transform_.map(points[i])));
                log_->items.push_back({DrawnItem::Kind::Point, path, pen_.color(), pen_, Qt::WindingFill});
            }
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

    private:
        // The recording is replayed y-down; the log speaks the picture's y-up coordinates.
        QTransform toPicture() const { return QTransform(1, 0, 0, -1, 0, log_->height_); }
        void add(const QPainterPath& path, bool fills)
        {
            // The painter's transform comes first, then the flip to height - y. With the set-up in
            // logOf() and a height of 150, a picture y of 10 arrives as 140 and is logged as 10. A
            // path that is both filled and stroked gives two items, the fill first. The pen is
            // stored as it was set, so its width does not follow the transform.
            const QPainterPath mapped = toPicture().map(transform_.map(path));
            if (fills && brush_.style() != Qt::NoBrush)
                log_->items.push_back({DrawnItem::Kind::Fill, mapped, brush_.color(), pen_, path.fillRule()});
            if (pen_.style() != Qt::NoPen)
                log_->items.push_back({DrawnItem::Kind::Stroke, mapped, pen_.color(), pen_, path.fillRule()});
        }
        DrawingLog* log_;
        QTransform transform_;
        QPen pen_;
        QBrush brush_;
    };

    double width_, height_;
    Engine engine_;
};

// The attributes a generator declares as defaults, with some replaced.
inline QVariantMap defaultsWith(const GLIFCoreObject& generator, const QVariantMap& overrides = {})
{
    QVariantMap attributes = GLIFAttributes::defaults(generator.GLIFQueryAttributes());
    for (auto i = overrides.cbegin(); i != overrides.cend(); ++i)
        attributes.insert(i.key(), i.value());
    return attributes;
}

// A vector run the way the window makes it: seeded just before the picture is asked for.
inline PicturePtr runVector(GLIFCoreObject& generator, std::int64_t width, std::int64_t height,
                            const QVariantMap& attributes, unsigned seed = 1)
{
    // The seed goes into the shared sequence and into a copy of the attributes, where it replaces
    // a GLIFRandomSeed the caller may have set.
    Random::srand(seed);
    QVariantMap seeded = attributes;
    seeded.insert(QStringLiteral("GLIFRandomSeed"), seed);
    return generator.GLIFOutputImage(nullptr, width, height, seeded);
}

inline std::shared_ptr<VectorImageRep> recordingOf(const PicturePtr& picture)
{
    if (!picture)
        return nullptr;
    // The first vector representation wins; a picture without one gives null, just as a null
    // picture does.
    for (const ImageRepPtr& rep : picture->representations())
        if (auto vector = std::dynamic_pointer_cast<VectorImageRep>(rep))
            return vector;
    return nullptr;
}

// What the picture's recording draws, in order.
inline std::vector<DrawnItem> logOf(const PicturePtr& picture)
{
    // Needs a non-null picture that holds a vector recording.
    DrawingLog log(picture->size().width(), picture->size().height());
    QPainter painter(&log);
    painter.translate(0, picture->size().height());
    painter.scale(1, -1);
    recordingOf(picture)->draw(painter, QRectF(QPointF(0, 0), picture->size()));
    painter.end();
    return log.items;
}

inline std::vector<DrawnItem> ofKind(const std::vector<DrawnItem>& items, DrawnItem::Kind kind)
{
    std::vector<DrawnItem> result;
    for (const DrawnItem& item : items)
        if (item.kind == kind)
            result.push_back(item);
    return result;
}

// The first `count` numbers of a seed's sequence: the draws a run of that seed gets.
inline std::vector<std::int64_t> drawsOf(unsigned seed, int count)
{
    Random::srand(seed);
    std::vector<std::int64_t> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(Random::rand());
    return draws;
}

// How far two pictures differ: the mean difference of the channels (0 to 255) and the
// share of pixels where some channel differs by more than 32.
struct PictureDifference {
    double meanChannel = 0;
    double farPixels = 0;
};

inline PictureDifference differenceOf(const QImage& a, const QImage& b)
{
    // One common format makes the bytes comparable, and premultiplied channels keep the hidden
    // colour of fully transparent pixels from counting.
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // Two null images have equal sizes, so the null check is what prevents a division by zero
    // below. A mismatch gets the worst possible result.
    if (x.size() != y.size() || x.isNull())
        return {255, 1};
    double total = 0;
    std::int64_t far = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int column = 0; column < x.width(); ++column) {
            int largest = 0;
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(int(p[4 * column + c]) - int(q[4 * column + c]));
                total += d;
                largest = std::max(largest, d);
            }
            // A pixel counts once, by its worst channel, and a difference of exactly 32 is not yet
            // far. For one-pixel images that differ by 40 in one channel, the mean is 40 / 4 = 10
            // and the share is 1.
            far += largest > 32 ? 1 : 0;
        }
    }
    const double pixels = double(x.width()) * x.height();
    return {total / (4 * pixels), double(far) / pixels};
}

// The picture's PDF, read back and rendered at the picture's size.
inline QImage renderedPDF(const PicturePtr& picture, QSizeF* pageSize = nullptr)
{
    const auto document = VectorImageRep::fromPDF(recordingOf(picture)->PDFRepresentation());
    // On failure the result is a null image and pageSize is not written, so callers check the
    // image first.
    if (!document)
        return {};
    if (pageSize)
        *pageSize = document->size();
    return document->render(picture->size().toSize());
}
