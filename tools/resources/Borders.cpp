// Borders in three categories: "Borders" (black art with grey relief on transparent, which
// the program tints: black takes the chosen colour, grey a darker shade of it), "Frames"
// (coloured picture frames, drawn as they are) and "Paintable Frames" (vector art in PDF,
// tinted like the first and redrawn at the size shown). Each has a rectangular opening; its
// description gives the opening as the "Borders" list holds it: "left" and "top" are the
// band's widths, "right" and "bottom" the opening's right and bottom edges measured from the
// picture's left and top edges.
#include "Procedural.h"
#include "ResourceKinds.h"
#include "ResourceOutput.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

using namespace proc;

namespace {

// --- Band geometry shared by the raster frames ---

// Where a pixel lies in a band of thickness `t` round a w × h picture: the side (0 left,
// 1 right, 2 top, 3 bottom, mitred at the corners), the depth into the band from its outer
// edge (0 … 1 at the inner edge, above 1 inside the opening) and the position along the side.
struct BandPoint {
    int side;
    float across;
    float along;
    float inwardX, inwardY; // unit direction from the outer edge towards the opening
};

BandPoint bandPoint(float x, float y, int w, int h, float t)
{
    const float d[4] = { x, w - x, y, h - y };
    int side = 0;
    for (int i = 1; i < 4; ++i) {
        if (d[i] < d[side])
            side = i;
    }
    static const float inward[4][2] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } };
    return { side, d[side] / t, side < 2 ? y : x, inward[side][0], inward[side][1] };
}

// Light from the upper left, in picture coordinates (x right, y down, z towards the viewer).
constexpr float lightX = -0.5f, lightY = -0.62f, lightZ = 0.6f;

// Lambert shading of a moulding whose height rises by `slope` per unit of depth into the
// band, on the given side.
float mouldingLight(const BandPoint& b, float slope, float alongSlope = 0.0f)
{
    // The direction of increasing `along`: down the left and right sides, rightwards along
    // the top and bottom.
    const float alongX = b.side < 2 ? 0.0f : 1.0f, alongY = b.side < 2 ? 1.0f : 0.0f;
    const float nx = -slope * b.inwardX - alongSlope * alongX, ny = -slope * b.inwardY - alongSlope * alongY,
                nz = 1.0f;
    const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    return std::max(0.0f, (nx * lightX + ny * lightY + nz * lightZ) / len);
}

struct FrameSpec {
    const char* name;
    const char* category;
    QSize size;
    QRectF opening; // in pixels (points), y down
    double inset = 0.0;
};

QVariantMap descriptionOf(const FrameSpec& spec, const QString& title)
{
    const QRectF& o = spec.opening;
    const QVariantMap margins { { QStringLiteral("left"), o.left() }, { QStringLiteral("right"), o.right() },
        { QStringLiteral("top"), o.top() }, { QStringLiteral("bottom"), o.bottom() },
        { QStringLiteral("width"), double(spec.size.width()) },
        { QStringLiteral("height"), double(spec.size.height()) } };
    return { { QStringLiteral("margins"), margins }, { QStringLiteral("inset"), spec.inset },
        { QStringLiteral("title"), title }, { QStringLiteral("autoRotate"), true } };
}

// A picture of the frame's size from a function giving each pixel's colour (premultiplied
// ARGB) from its band position.
template <typename Pixel> QImage bandPicture(QSize size, float thickness, Pixel pixel)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    forEachRow(size.height(), [&](int y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const BandPoint b = bandPoint(x + 0.5f, y + 0.5f, size.width(), size.height(), thickness);
            line[x] = pixel(b, x, y);
        }
    });
    return image;
}

// Coverage of the band with an antialiased inner edge.
inline float bandCoverage(const BandPoint& b, float thickness)
{
    return 1.0f - smoothstep(1.0f - 0.5f / thickness, 1.0f + 0.5f / thickness, b.across);
}

inline QRgb withCoverage(QRgb opaque, float coverage)
{
    const int a = int(std::lround(std::clamp(coverage, 0.0f, 1.0f) * 255));
    return qPremultiply(qRgba(qRed(opaque), qGreen(opaque), qBlue(opaque), a));
}

// --- Tinted borders: black art, grey relief ---

inline QRgb ink(float grey, float coverage)
{
    const int g = int(std::lround(std::clamp(grey, 0.0f, 1.0f) * 255));
    return withCoverage(qRgb(g, g, g), coverage);
}

// A groove: grey along a line at depth `at` of the band, `width` wide (in band units).
inline float groove(float across, float at, float width)
{
    return 1.0f - smoothstep(0.0f, width, std::abs(across - at));
}

QImage classicMat(const FrameSpec& s, float t)
{
    return bandPicture(s.size, t, [&](const BandPoint& b, int, int) {
        // An engraved line, and a bevel at the opening whose lit sides are the darker shade.
        float grey = 0.45f * groove(b.across, 0.3f, 0.04f);
        if (b.across > 0.88f)
            grey = std::max(grey, b.side == 0 || b.side == 2 ? 0.5f : 0.2f);
        return ink(grey, bandCoverage(b, t));
    });
}

QImage greekKey(const FrameSpec& s, float t)
{
    // The meander on a grid of cells of `cell` pixels across the band.
    const float cell = t / 8.0f;
    return bandPicture(s.size, t, [&](const BandPoint& b, int, int) {
        float grey = 0.0f;
        const float depth = b.across * 8.0f; // 0 … 8 cells
        if (depth > 1.5f && depth < 6.5f) {
            const int i = int(std::floor(b.along / cell)) % 6;
            const int j = int(std::floor(depth - 1.5f));
            // One repeat of the key, six cells long and five deep.
            static const char* const pattern[5] = { "#####.", "#...#.", "#.#.#.", "#.###.", "#....." };
            const bool on = pattern[j][(i + 6) % 6] == '#';
            grey = on ? 0.0f : 0.55f;
        } else if (std::abs(depth - 1.0f) < 0.25f || std::abs(depth - 7.0f) < 0.25f) {
            grey = 0.55f;
        }
        return ink(grey, bandCoverage(b, t));
    });
}

QImage rope(const FrameSpec& s, float t)
{
    return bandPicture(s.size, t, [&](const BandPoint& b, int, int) {
        const float a = b.across;
        if (a < 0.12f || a > 0.88f)
            return ink(a < 0.06f || a > 0.94f ? 0.0f : 0.35f, bandCoverage(b, t));
        // Twisted strands: each crosses the rope on a slanted S-curve, rounded across its
        // own width, and the rope as a whole is rounded across the band.
        const float c = (a - 0.12f) / 0.76f;
        const float twist = (b.along / t) * 2.2f + 0.8f * c + 0.12f * std::sin(3.14159f * c);
        const float f = twist - std::floor(twist);
        const float strand = std::sin(f * 3.14159f);
        const float cylinder = std::sin(c * 3.14159f);
        const float lit = std::pow(strand, 0.6f) * (0.35f + 0.65f * cylinder);
        return ink(0.7f * (1.0f - lit), bandCoverage(b, t));
    });
}

QImage artDeco(const FrameSpec& s, float t)
{
    return bandPicture(s.size, t, [&](const BandPoint& b, int x, int y) {
        float grey = 0.0f;
        for (float at : { 0.18f, 0.3f, 0.8f })
            grey = std::max(grey, 0.5f * groove(b.across, at, 0.025f));
        // Sunbursts in the corners.
        const float cx = x < s.size.width() / 2 ? 0.0f : float(s.size.width());
        const float cy = y < s.size.height() / 2 ? 0.0f : float(s.size.height());
        const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        const float r = std::hypot(dx, dy);
        if (r < t * 1.9f && r > t * 0.5f) {
            const float rays = std::abs(std::sin(std::atan2(dy, dx) * 18));
            grey = std::max(grey, rays > 0.8f ? 0.5f : 0.0f);
        }
        const float coverage
            = std::max(bandCoverage(b, t), r < t * 1.9f ? 1.0f - smoothstep(t * 1.88f, t * 1.9f, r) : 0.0f);
        return ink(grey, coverage);
    });
}

QImage scallopedMat(const FrameSpec& s, float t)
{
    const float r = t * 0.22f;
    return bandPicture(s.size, t, [&](const BandPoint& b, int, int) {
        // Scallops on the outer edge: coverage from the distance to the nearest scallop centre.
        const float pitch = 2 * r;
        const float along = b.along - std::floor(b.along / pitch) * pitch - r;
        const float depth = b.across * t;
        float outer = 1.0f;
        if (depth < r)
            outer = 1.0f - smoothstep(r - 0.7f, r + 0.7f, std::hypot(along, r - depth));
        float grey = 0.0f;
        const float dots = b.along - std::floor(b.along / (t * 0.18f)) * (t * 0.18f) - t * 0.09f;
        if (std::hypot(dots, (b.across - 0.6f) * t) < t * 0.045f)
            grey = 0.55f;
        return ink(grey, std::min(outer, bandCoverage(b, t)));
    });
}

QImage filigreeCorners(const FrameSpec& s, float t)
{
    // A plain band whose corners carry scrolls that reach over the picture.
    QImage image = bandPicture(s.size, t, [&](const BandPoint& b, int, int) {
        return ink(0.45f * groove(b.across, 0.5f, 0.05f), bandCoverage(b, t));
    });
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int corner = 0; corner < 4; ++corner) {
        p.save();
        p.translate(corner % 2 ? s.size.width() : 0, corner / 2 ? s.size.height() : 0);
        p.scale(corner % 2 ? -1 : 1, corner / 2 ? -1 : 1);
        QPainterPath scroll;
        scroll.moveTo(t, t + 90);
        scroll.cubicTo(t + 10, t + 40, t + 40, t + 10, t + 90, t);
        scroll.moveTo(t, t + 60);
        scroll.cubicTo(t + 30, t + 60, t + 60, t + 30, t + 60, t);
        QPainterPath curl;
        curl.addEllipse(QPointF(t + 30, t + 30), 12, 12);
        p.setPen(QPen(Qt::black, 7, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(scroll);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPath(curl);
        p.setBrush(QColor(140, 140, 140));
        p.drawEllipse(QPointF(t + 30, t + 30), 5, 5);
        p.restore();
    }
    return image;
}

QImage beaded(const FrameSpec& s, float t)
{
    return bandPicture(s.size, t, [&](const BandPoint& b, int, int) {
        const float pitch = t * 0.32f;
        const float along = b.along - std::floor(b.along / pitch) * pitch - pitch / 2;
        const float d = std::hypot(along, (b.across - 0.5f) * t) / (pitch * 0.42f);
        float grey = 0.0f;
        if (d < 1.0f) {
            // A lit bead: the side away from the light in the darker shade.
            const float shadeSide = (along / pitch + (b.across - 0.5f) * t / pitch) * 0.5f + 0.5f;
            grey = 0.15f + 0.4f * std::clamp(shadeSide, 0.0f, 1.0f);
        } else if (d < 1.15f) {
            grey = 0.6f;
        }
        grey = std::max(grey, 0.5f * (groove(b.across, 0.08f, 0.03f) + groove(b.across, 0.92f, 0.03f)));
        return ink(grey, bandCoverage(b, t));
    });
}

// --- Coloured frames ---

// A moulding: the height slope and the base colour at a point of the band.
struct Moulding {
    std::function<float(const BandPoint&)> slope;
    // The slope along the side, for ornaments such as beads; none for plain mouldings.
    std::function<float(const BandPoint&)> alongSlope;
    std::function<QRgb(const BandPoint&, int x, int y)> colour;
    float ambient = 0.35f;
    float gloss = 0.0f; // strength of a highlight where the moulding faces the light
};

QImage moulded(const FrameSpec& s, float t, const Moulding& m)
{
    return bandPicture(s.size, t, [&](const BandPoint& b, int x, int y) {
        const float light = mouldingLight(b, m.slope(b), m.alongSlope ? m.alongSlope(b) : 0.0f);
        const float k = m.ambient + (1.0f - m.ambient) * light / lightZ * 0.9f;
        QRgb c = shade(m.colour(b, x, y), k);
        if (m.gloss > 0.0f)
            c = mix(c, qRgb(255, 250, 235), m.gloss * std::pow(light, 12.0f));
        return withCoverage(c, bandCoverage(b, t));
    });
}

// Wood grain running along each side of the frame.
QRgb woodColour(const BandPoint& b, QRgb light, QRgb dark, std::uint32_t seed)
{
    const float across = b.across * 8.0f;
    const float warp = fbm3(b.along / 300.0f, across * 0.3f, float(b.side), 3, seed);
    const float ring = std::sin((across + warp * 4.0f) * 3.0f + b.along / 900.0f);
    const float fibre = fbm3(b.along / 25.0f, across * 4.0f, float(b.side) + 0.5f, 2, seed + 1);
    return mix(dark, light, std::clamp(0.55f + 0.3f * ring + 0.2f * fibre, 0.0f, 1.0f));
}

QImage walnut(const FrameSpec& s, float t)
{
    Moulding m;
    // A rounded outer edge, a flat, a cove and a small lip at the opening.
    m.slope = [](const BandPoint& b) {
        const float a = b.across;
        if (a < 0.25f)
            return 2.2f * (1.0f - a / 0.25f);
        if (a < 0.6f)
            return 0.0f;
        if (a < 0.85f)
            return -1.5f;
        return 2.5f;
    };
    m.colour = [](const BandPoint& b, int, int) {
        if (b.across > 0.9f)
            return qRgb(196, 158, 82); // gilt lip
        return woodColour(b, qRgb(120, 76, 44), qRgb(60, 34, 18), 501);
    };
    m.ambient = 0.45f;
    m.gloss = 0.25f;
    return moulded(s, t, m);
}

QImage oak(const FrameSpec& s, float t)
{
    Moulding m;
    m.slope = [](const BandPoint& b) { return b.across < 0.12f ? 1.8f : (b.across > 0.9f ? -1.8f : 0.0f); };
    m.colour = [](const BandPoint& b, int, int) {
        return woodColour(b, qRgb(214, 176, 124), qRgb(162, 120, 72), 511);
    };
    m.ambient = 0.55f;
    return moulded(s, t, m);
}

// A bead of the gilded frame's row: its local position (-1 … 1 along and across) when the
// point lies on one, else none.
struct BeadPoint {
    bool on;
    float u, v;
};

BeadPoint beadAt(const BandPoint& b, float t)
{
    const float pitch = 0.16f * t;
    const float along = b.along - std::floor(b.along / pitch) * pitch - pitch / 2;
    const float u = along / (pitch * 0.46f), v = (b.across - 0.68f) / 0.085f;
    return { u * u + v * v < 1.0f, u, v };
}

QImage gilded(const FrameSpec& s, float t)
{
    Moulding m;
    // Rounded mouldings across the band, with a row of beads in the hollow.
    m.slope = [t](const BandPoint& b) {
        const BeadPoint bead = beadAt(b, t);
        if (bead.on) {
            const float h = std::sqrt(std::max(0.05f, 1.0f - bead.u * bead.u - bead.v * bead.v));
            return bead.v / h * 1.2f;
        }
        return std::cos(b.across * 3.14159f * 5.0f) * 1.6f;
    };
    m.alongSlope = [t](const BandPoint& b) {
        const BeadPoint bead = beadAt(b, t);
        if (!bead.on)
            return 0.0f;
        const float h = std::sqrt(std::max(0.05f, 1.0f - bead.u * bead.u - bead.v * bead.v));
        return -bead.u / h * 1.2f;
    };
    m.colour = [t](const BandPoint& b, int, int) {
        const float patina = 0.5f + 0.5f * fbm3(b.along / 60.0f, b.across * 4.0f, float(b.side), 3, 521);
        QRgb c = mix(qRgb(170, 122, 40), qRgb(236, 196, 104), patina);
        // Darker in the hollow round the beads, where gilding wears less bright.
        if (b.across > 0.58f && b.across < 0.78f && !beadAt(b, t).on)
            c = shade(c, 0.55f);
        return c;
    };
    m.ambient = 0.3f;
    m.gloss = 0.7f;
    return moulded(s, t, m);
}

QImage silver(const FrameSpec& s, float t)
{
    Moulding m;
    m.slope = [](const BandPoint& b) { return b.across < 0.5f ? 1.2f : -1.2f; };
    m.colour = [](const BandPoint& b, int, int) {
        // Brushed along the side.
        const float brushed = float(hash3(int(b.across * 400), b.side, 0, 531) & 255u) / 255.0f;
        return shade(qRgb(206, 210, 216), 0.9f + 0.12f * brushed);
    };
    m.ambient = 0.45f;
    m.gloss = 0.6f;
    return moulded(s, t, m);
}

QImage blackLacquer(const FrameSpec& s, float t)
{
    Moulding m;
    m.slope = [](const BandPoint& b) { return std::cos(b.across * 3.14159f) * 1.4f; };
    m.colour = [](const BandPoint& b, int, int) {
        if (b.across > 0.86f && b.across < 0.93f)
            return qRgb(200, 160, 70); // a fine gilt line
        return qRgb(28, 26, 28);
    };
    m.ambient = 0.8f;
    m.gloss = 0.55f;
    return moulded(s, t, m);
}

QImage passePartout(const FrameSpec& s, float outer, float mat)
{
    const float total = outer + mat;
    return bandPicture(s.size, total, [&](const BandPoint& b, int, int) {
        const float depth = b.across * total;
        QRgb c;
        if (depth < outer) {
            // A thin black frame with a rounded face.
            const float a = depth / outer;
            BandPoint local = b;
            local.across = a;
            c = shade(qRgb(36, 34, 34), 0.6f + 0.8f * mouldingLight(local, std::cos(a * 3.14159f) * 1.5f));
        } else if (depth < total - 6) {
            const float grain = fbm3(b.along / 6.0f, depth / 6.0f, float(b.side), 2, 541);
            c = shade(qRgb(240, 234, 218), 0.97f + 0.03f * grain);
            // The mat lies a little below the frame: a soft shadow by its outer edge.
            c = shade(c, 0.8f + 0.2f * smoothstep(outer, outer + 10, depth));
        } else {
            // The bevelled cut, white core lit by side.
            // It falls towards the opening, so the sides facing the light are the bright ones.
            c = shade(qRgb(252, 250, 244), 0.6f + 0.5f * mouldingLight(b, -1.2f));
        }
        return withCoverage(c, bandCoverage(b, total));
    });
}

QImage instantPhoto(const FrameSpec& s)
{
    QImage image(s.size, QImage::Format_ARGB32_Premultiplied);
    const QRectF o = s.opening;
    forEachRow(s.size.height(), [&](int y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < s.size.width(); ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float inside = std::min(std::min(px - float(o.left()), float(o.right()) - px),
                std::min(py - float(o.top()), float(o.bottom()) - py));
            if (inside > 0.5f) {
                line[x] = 0;
                continue;
            }
            const float paper = fbm3(px / 3.0f, py / 3.0f, 0.0f, 2, 551);
            QRgb c = shade(qRgb(246, 245, 240), 0.975f + 0.02f * paper);
            // The print sits slightly below the card: a thin shadow along its edge.
            c = shade(c, 0.86f + 0.14f * smoothstep(-6.0f, 0.0f, -inside));
            const float coverage = 1.0f - smoothstep(-0.5f, 0.5f, inside);
            line[x] = withCoverage(c, coverage);
        }
    });
    return image;
}

// --- Paintable frames: vector art ---

QPainterPath bandPath(QSizeF size, qreal t)
{
    QPainterPath band;
    band.addRect(QRectF(QPointF(0, 0), size));
    band.addRect(QRectF(t, t, size.width() - 2 * t, size.height() - 2 * t));
    band.setFillRule(Qt::OddEvenFill);
    return band;
}

void classicLines(QPainter& p, QSizeF size, qreal t)
{
    p.fillPath(bandPath(size, t), Qt::black);
    p.setPen(QPen(QColor(128, 128, 128), 1.5));
    p.setBrush(Qt::NoBrush);
    for (qreal at : { t * 0.22, t * 0.72 })
        p.drawRect(QRectF(at, at, size.width() - 2 * at, size.height() - 2 * at));
    // Corner blocks with a rosette.
    for (int corner = 0; corner < 4; ++corner) {
        const QPointF c(
            corner % 2 ? size.width() - t / 2 : t / 2, corner / 2 ? size.height() - t / 2 : t / 2);
        p.setPen(QPen(QColor(128, 128, 128), 1.5));
        p.drawRect(QRectF(c.x() - t * 0.4, c.y() - t * 0.4, t * 0.8, t * 0.8));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(110, 110, 110));
        for (int petal = 0; petal < 8; ++petal) {
            const qreal a = petal * M_PI / 4;
            p.drawEllipse(
                QPointF(c.x() + std::cos(a) * t * 0.17, c.y() + std::sin(a) * t * 0.17), t * 0.08, t * 0.08);
        }
        p.setBrush(Qt::NoBrush);
    }
}

void filigreeVector(QPainter& p, QSizeF size, qreal t)
{
    p.fillPath(bandPath(size, t * 0.45), Qt::black);
    // Scrolls in every corner, reaching over the picture.
    for (int corner = 0; corner < 4; ++corner) {
        p.save();
        p.translate(corner % 2 ? size.width() : 0, corner / 2 ? size.height() : 0);
        p.scale(corner % 2 ? -1 : 1, corner / 2 ? -1 : 1);
        QPainterPath leaf;
        leaf.moveTo(0, 0);
        leaf.lineTo(t * 2.4, 0);
        leaf.cubicTo(t * 1.8, t * 0.5, t * 1.2, t * 0.45, t * 0.9, t * 0.9);
        leaf.cubicTo(t * 0.45, t * 1.2, t * 0.5, t * 1.8, 0, t * 2.4);
        leaf.closeSubpath();
        p.fillPath(leaf, Qt::black);
        QPainterPath curl;
        curl.moveTo(t * 0.55, t * 1.9);
        curl.cubicTo(t * 0.7, t * 1.2, t * 1.2, t * 0.7, t * 1.9, t * 0.55);
        p.setPen(QPen(QColor(120, 120, 120), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curl);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 120, 120));
        p.drawEllipse(QPointF(t * 0.62, t * 0.62), t * 0.16, t * 0.16);
        p.restore();
    }
}

void scallopVector(QPainter& p, QSizeF size, qreal t)
{
    const qreal r = t * 0.3;
    QPainterPath outline;
    outline.addRect(QRectF(r, r, size.width() - 2 * r, size.height() - 2 * r));
    for (qreal x = r; x <= size.width() - r + 0.1; x += 2 * r) {
        outline.addEllipse(QPointF(x, r), r, r);
        outline.addEllipse(QPointF(x, size.height() - r), r, r);
    }
    for (qreal y = r; y <= size.height() - r + 0.1; y += 2 * r) {
        outline.addEllipse(QPointF(r, y), r, r);
        outline.addEllipse(QPointF(size.width() - r, y), r, r);
    }
    QPainterPath opening;
    opening.addRect(QRectF(t, t, size.width() - 2 * t, size.height() - 2 * t));
    p.fillPath(outline.simplified().subtracted(opening), Qt::black);
    p.setPen(QPen(QColor(130, 130, 130), 1.2, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(t * 0.62, t * 0.62, size.width() - 1.24 * t, size.height() - 1.24 * t));
}

QPainterPath starAt(QPointF centre, qreal outer)
{
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const qreal r = i % 2 ? outer * 0.42 : outer;
        const QPointF q(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        i ? star.lineTo(q) : star.moveTo(q);
    }
    star.closeSubpath();
    return star;
}

void starsVector(QPainter& p, QSizeF size, qreal t)
{
    p.fillPath(bandPath(size, t), Qt::black);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(125, 125, 125));
    const qreal pitch = t * 0.9;
    for (qreal x = t / 2; x <= size.width() - t / 2 + 0.1; x += pitch) {
        p.drawPath(starAt(QPointF(x, t / 2), t * 0.28));
        p.drawPath(starAt(QPointF(x, size.height() - t / 2), t * 0.28));
    }
    for (qreal y = t / 2 + pitch; y <= size.height() - t / 2 - pitch + 0.1; y += pitch) {
        p.drawPath(starAt(QPointF(t / 2, y), t * 0.28));
        p.drawPath(starAt(QPointF(size.width() - t / 2, y), t * 0.28));
    }
}

// How the program shows a tinted border by default: black becomes the tint, white black.
QImage tinted(QImage art, QColor tint)
{
    art = art.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < art.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(art.scanLine(y));
        for (int x = 0; x < art.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgba((255 - qRed(c)) * tint.red() / 255, (255 - qGreen(c)) * tint.green() / 255,
                (255 - qBlue(c)) * tint.blue() / 255, qAlpha(c));
        }
    }
    return art;
}

// The sample picture seen through the frame, as the catalogue shows it.
QImage framedSample(const QImage& frame, const QImage& sample)
{
    QImage picture = sample.scaled(frame.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage result(frame.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::white);
    QPainter p(&result);
    p.drawImage(0, 0, picture);
    p.drawImage(0, 0, frame);
    p.end();
    return result;
}

} // namespace

BorderResources drawBorders(ResourceOutput& out, const QImage& sample)
{
    BorderResources result;
    const QColor defaultTint(230, 230, 230);
    auto record = [&](const FrameSpec& spec, const QString& file, const QString& title) {
        const QString category = QLatin1String(spec.category);
        QStringList files = result.entryList.value(category).toStringList();
        files << file;
        result.entryList.insert(category, files);
        result.descriptions.insert(QFileInfo(file).completeBaseName(), descriptionOf(spec, title));
    };
    auto bitmap = [&](const FrameSpec& spec, const QString& title, const QImage& art, bool tint) {
        const QString file = QLatin1String(spec.name) + QStringLiteral(".png");
        const QString category = QLatin1String(spec.category);
        out.png(QStringLiteral("Borders/Images/%1/%2").arg(category, file),
            QStringLiteral("Borders: ") + category, art);
        out.thumbnail(QStringLiteral("Borders/Thumbnails/%1/%2.jpg").arg(category, QLatin1String(spec.name)),
            framedSample(tint ? tinted(art, defaultTint) : art, sample));
        record(spec, file, title);
    };
    auto inset
        = [](QSize size, qreal t) { return QRectF(t, t, size.width() - 2 * t, size.height() - 2 * t); };

    // Tinted bitmap borders. The opening lies a pixel inside the band's inner edge, so the
    // picture runs under the band without a seam.
    const QSize landscape(800, 600);
    struct Tinted {
        const char* name;
        const char* title;
        float thickness;
        QImage (*draw)(const FrameSpec&, float);
    };
    const Tinted tintedBorders[] = {
        { "Classic Mat", "Classic Mat", 56, classicMat },
        { "Greek Key", "Greek Key", 64, greekKey },
        { "Rope", "Rope", 44, rope },
        { "Art Deco", "Art Deco", 52, artDeco },
        { "Scalloped Mat", "Scalloped Mat", 54, scallopedMat },
        { "Filigree Corners", "Filigree Corners", 30, filigreeCorners },
        { "Beaded", "Beaded", 40, beaded },
    };
    for (const Tinted& b : tintedBorders) {
        const FrameSpec spec { b.name, "Borders", landscape, inset(landscape, b.thickness - 1) };
        bitmap(spec, QLatin1String(b.title), b.draw(spec, b.thickness), true);
    }

    // Coloured frames.
    struct Coloured {
        const char* name;
        const char* title;
        float thickness;
        QImage (*draw)(const FrameSpec&, float);
    };
    const Coloured frames[] = {
        { "Walnut", "Walnut", 64, walnut },
        { "Gilded", "Gilded", 76, gilded },
        { "Silver", "Brushed Silver", 34, silver },
        { "Oak", "Light Oak", 50, oak },
        { "Black Lacquer", "Black Lacquer", 46, blackLacquer },
    };
    for (const Coloured& f : frames) {
        const FrameSpec spec { f.name, "Frames", landscape, inset(landscape, f.thickness - 2) };
        bitmap(spec, QLatin1String(f.title), f.draw(spec, f.thickness), false);
    }
    {
        const float outer = 20, mat = 66;
        const FrameSpec spec { "Passe-Partout", "Frames", landscape, inset(landscape, outer + mat - 1) };
        bitmap(spec, QStringLiteral("Passe-Partout"), passePartout(spec, outer, mat), false);
    }
    {
        // The print's wide lower edge makes the opening lie off centre.
        const QSize card(800, 680);
        const FrameSpec spec { "Instant Photo", "Frames", card, QRectF(40, 40, 720, 500) };
        bitmap(spec, QStringLiteral("Instant Photo"), instantPhoto(spec), false);
    }

    // Paintable vector frames, in points.
    struct Vector {
        const char* name;
        const char* title;
        qreal thickness;
        void (*draw)(QPainter&, QSizeF, qreal);
    };
    const Vector vectors[] = {
        { "Classic Lines", "Classic Lines", 40, classicLines },
        { "Filigree", "Filigree", 44, filigreeVector },
        { "Scallops", "Scallops", 40, scallopVector },
        { "Stars", "Stars", 36, starsVector },
    };
    const QSizeF page(576, 432);
    for (const Vector& v : vectors) {
        // The scrolls of "Filigree" reach over the picture, its band is thinner.
        const qreal band = v.draw == filigreeVector ? v.thickness * 0.45 : v.thickness;
        const FrameSpec spec { v.name, "Paintable Frames", page.toSize(), inset(page.toSize(), band - 1) };
        const QString file = QLatin1String(v.name) + QStringLiteral(".pdf");
        auto draw = [&](QPainter& p) { v.draw(p, page, v.thickness); };
        out.pdf(QStringLiteral("Borders/Images/Paintable Frames/") + file,
            QStringLiteral("Borders: Paintable Frames"), page, draw);
        QImage art(page.toSize(), QImage::Format_ARGB32_Premultiplied);
        art.fill(Qt::transparent);
        {
            QPainter p(&art);
            p.setRenderHint(QPainter::Antialiasing);
            draw(p);
        }
        out.thumbnail(QStringLiteral("Borders/Thumbnails/Paintable Frames/%1.jpg").arg(QLatin1String(v.name)),
            framedSample(tinted(art, defaultTint), sample));
        record(spec, file, QLatin1String(v.title));
    }
    return result;
}

QImage drawCatalogueCellBackdrop()
{
    // A soft, slightly raised tile behind each thumbnail of the catalogue (74 × 76 points).
    QImage image(74, 76, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, 76);
    face.setColorAt(0.0, QColor(250, 250, 250));
    face.setColorAt(1.0, QColor(222, 222, 224));
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.setBrush(QColor(0, 0, 0, 25));
    p.drawRoundedRect(QRectF(1.5, 2.5, 71, 72), 6, 6); // shadow
    p.setPen(QPen(QColor(170, 170, 175), 1));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(0.5, 0.5, 72, 73), 6, 6);
    return image;
}
