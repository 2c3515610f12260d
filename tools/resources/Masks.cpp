// Masks (shapes that cut the picture out) and mask frames (edges that finish it): grey
// pictures without alpha, white where the picture shows, with catalogue thumbnails that show
// a sample picture through them.
#include "Procedural.h"
#include "ResourceKinds.h"
#include "ResourceOutput.h"

#include <QPainter>
#include <QPainterPath>

using namespace proc;

namespace {

// The shapes below use literal coordinates for an 800 by 600 picture, such as a centre of (400,
// 300), so a change of size here means changing them as well.
constexpr int width = 800;
constexpr int height = 600;

// White shapes painted on black, as a field.
Field painted(const std::function<void(QPainter&)>& draw)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        // The inner scope ends the painter before the pixels are read back.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        draw(p);
    }
    Field field(width, height);
    // Rows are converted in parallel, which works because each call writes only its own row. The
    // picture is pure grey, so the red channel alone carries the value.
    forEachRow(height, [&](int y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            field.at(x, y) = qRed(line[x]) / 255.0f;
    });
    return field;
}

// A field from a function of the position in pixels.
template <typename Value> Field computed(Value value)
{
    Field field(width, height);
    forEachRow(height, [&](int y) {
        // Sampling at pixel centres keeps the mask symmetric: the first column is at 0.5 and the
        // last at 799.5, each half a pixel from its side. Several threads call value at once, so
        // it must not change shared state.
        for (int x = 0; x < width; ++x)
            field.at(x, y) = value(x + 0.5f, y + 0.5f);
    });
    return field;
}

// Signed distance, in pixels, to the edge of the rectangle inset by `inset` on every side;
// positive inside.
float insideRectangle(float x, float y, float inset)
{
    // The nearest side decides. For the point (100, 300) and an inset of 70 the gaps are 30, 630,
    // 230 and 230, so the result is 30.
    return std::min(std::min(x - inset, width - inset - x), std::min(y - inset, height - inset - y));
}

// Softens a shape's hard edge. The blur runs three box passes, so the edge can spread up to three
// times the radius. It doesn't wrap round, so a shape near one side can't bleed in from the
// opposite one.
Field feathered(Field field, int radius)
{
    field.blur(radius, false);
    return field;
}

// Places 2 * points corners at equal angles, switching between the outer and inner radius.
// Starting at -90 degrees puts the first tip at the top, since y grows downwards. With 5 points
// the corners are 36 degrees apart.
QPainterPath starPath(QPointF centre, qreal outer, qreal inner, int points)
{
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const qreal angle = -M_PI / 2 + i * M_PI / points;
        const qreal r = (i % 2) ? inner : outer;
        const QPointF p(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        i == 0 ? path.moveTo(p) : path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

// Runs from the notch down the right side to the tip, then back up the left. The left control
// points mirror the right ones about cx, so both halves must be changed together.
QPainterPath heartPath()
{
    QPainterPath path;
    const qreal cx = width / 2.0, top = 150, bottom = 560;
    path.moveTo(cx, top);
    path.cubicTo(cx + 40, 40, cx + 300, 50, cx + 270, 230);
    path.cubicTo(cx + 250, 350, cx + 80, 440, cx, bottom);
    path.cubicTo(cx - 80, 440, cx - 250, 350, cx - 270, 230);
    path.cubicTo(cx - 300, 50, cx - 40, 40, cx, top);
    return path;
}

Field oval()
{
    return feathered(painted([](QPainter& p) { p.drawEllipse(QRectF(70, 55, 660, 490)); }), 14);
}

Field softVignette()
{
    return computed([](float x, float y) {
        // Distances are scaled so that the middle of each side is at 1 and the corners are at
        // about 1.41. The mask is white up to 0.55, almost black at the side middles and fully
        // black from 1.05, so the corners vanish.
        const float dx = (x - width / 2.0f) / (width * 0.5f), dy = (y - height / 2.0f) / (height * 0.5f);
        return 1.0f - smoothstep(0.55f, 1.05f, std::sqrt(dx * dx + dy * dy));
    });
}

Field circle()
{
    return feathered(painted([](QPainter& p) { p.drawEllipse(QPointF(400, 300), 262, 262); }), 3);
}

Field roundedRectangle()
{
    return feathered(painted([](QPainter& p) { p.drawRoundedRect(QRectF(60, 50, 680, 500), 70, 70); }), 4);
}

Field heart()
{
    return feathered(painted([](QPainter& p) { p.drawPath(heartPath()); }), 4);
}

Field star()
{
    // The centre is below the middle because the star reaches 290 pixels up but only about 235
    // down. This puts its tip at 28 and its feet near 553.
    return feathered(painted([](QPainter& p) { p.drawPath(starPath(QPointF(400, 318), 290, 120, 5)); }), 3);
}

Field diamond()
{
    return feathered(painted([](QPainter& p) {
        const QPointF points[] = { { 400, 30 }, { 770, 300 }, { 400, 570 }, { 30, 300 } };
        p.drawPolygon(points, 4);
    }),
        3);
}

Field hexagon()
{
    return feathered(painted([](QPainter& p) {
        QPolygonF hex;
        // The two radii differ, so the hexagon is stretched to suit the wide picture. Its first
        // corner points right, at x = 740.
        for (int i = 0; i < 6; ++i)
            hex << QPointF(400 + 340 * std::cos(i * M_PI / 3), 300 + 270 * std::sin(i * M_PI / 3));
        p.drawPolygon(hex);
    }),
        3);
}

Field cloud()
{
    return feathered(painted([](QPainter& p) {
        // The puffs overlap and are all solid white, so they merge into one shape without seams.
        const QRectF puffs[] = { { 110, 250, 250, 220 }, { 230, 140, 260, 250 }, { 400, 110, 250, 260 },
            { 520, 210, 200, 200 }, { 200, 300, 420, 190 }, { 80, 330, 180, 150 }, { 560, 320, 170, 150 } };
        for (const QRectF& r : puffs)
            p.drawEllipse(r);
    }),
        6);
}

Field keyhole()
{
    return feathered(painted([](QPainter& p) {
        p.drawEllipse(QPointF(400, 230), 150, 150);
        // The foot starts at y = 300, inside the circle that ends at 380, so the two parts join
        // without a gap.
        const QPointF foot[] = { { 330, 300 }, { 470, 300 }, { 540, 560 }, { 260, 560 } };
        p.drawPolygon(foot, 4);
    }),
        3);
}

Field archWindow()
{
    return feathered(painted([](QPainter& p) {
        QPainterPath arch;
        arch.moveTo(200, 570);
        arch.lineTo(200, 230);
        // The arc starts at 180 degrees, the point (200, 230) where the line ended, and the
        // negative sweep takes it clockwise over the top to (600, 230).
        arch.arcTo(QRectF(200, 30, 400, 400), 180, -180);
        arch.lineTo(600, 570);
        arch.closeSubpath();
        p.drawPath(arch);
    }),
        3);
}

Field splash()
{
    return computed([](float x, float y) {
        const float dx = (x - 400) / 300.0f, dy = (y - 300) / 240.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float angle = std::atan2(dy, dx);
        // The noise is read along a circle, by cosine and sine, rather than by the angle itself.
        // The angle jumps from pi to -pi on the left side, which would leave a visible break in
        // the outline.
        const float edge = 0.78f + 0.12f * noise3(std::cos(angle) * 2.2f, std::sin(angle) * 2.2f, 0.5f, 401)
            + 0.06f * noise3(std::cos(angle) * 9, std::sin(angle) * 9, 0.5f, 402);
        float a = 1.0f - smoothstep(edge - 0.015f, edge + 0.01f, r);
        // Droplets round the blot.
        const Cell c = tiledCells(x / 46.0f, y / 46.0f, 64, 403);
        // The droplet's look comes from the id of its nearest cell point, so its pixels agree. The
        // low 8 bits set a radius of 0.12 to 0.32 cells, about 5.5 to 14.7 pixels, and higher bits
        // keep roughly one point in five. The droplets are limited to a band of 0.35 outside the
        // blot.
        const float dropSize = 0.12f + 0.2f * float(c.id & 255u) / 255.0f;
        if ((c.id >> 8) % 5 == 0 && r > edge && r < edge + 0.35f)
            a = std::max(a, 1.0f - smoothstep(dropSize - 0.04f, dropSize, c.f1));
        return a;
    });
}

// A rectangle whose edge is displaced by noise: `amplitude` pixels of displacement at
// `frequency` cycles across the picture, `sharpness` pixels of soft edge.
Field roughRectangle(
    float inset, float amplitude, float frequency, int octaves, float softness, std::uint32_t seed)
{
    // Both coordinates are divided by width so that the noise has the same scale across and down.
    // The noise moves the edge in or out by at most amplitude: an inset of 70 with 40 keeps it
    // between 30 and 110 pixels from the side. The fade is twice softness wide.
    return computed([=](float x, float y) {
        const float n = fbm3(x / width * frequency, y / width * frequency, 0.25f, octaves, seed, 0.55f);
        return smoothstep(-softness, softness, insideRectangle(x, y, inset) + amplitude * n);
    });
}

Field tornPaper()
{
    return roughRectangle(70, 40, 6, 6, 1.2f, 411);
}

Field brushStroke()
{
    return computed([](float x, float y) {
        const float u = x / width, v = y / height;
        // Positions are fractions of the picture here. The stroke follows a gently waving centre
        // line, its half width varies along the way, and across is negative inside it.
        const float centreLine = 0.5f + 0.06f * std::sin(u * 5.0f) + 0.04f * fbm3(u * 3, 0, 0, 3, 421);
        const float halfWidth = 0.36f + 0.04f * fbm3(u * 8, 1, 0, 3, 422);
        const float across = std::abs(v - centreLine) - halfWidth;
        // Slow change along u and fast change along v draw the noise out into long thin streaks,
        // like bristle marks.
        const float bristles = 0.03f * fbm3(u * 2, v * 60, 0, 3, 423);
        const float ends = std::min(
            u - 0.06f - 0.04f * fbm3(0, v * 8, 1, 4, 424), 0.94f - u + 0.04f * fbm3(0, v * 8, 2, 4, 425));
        // The limits run from high to low because across grows outwards while the mask must fall.
        // Multiplying by the ends term then cuts the stroke off raggedly at left and right.
        const float body = smoothstep(0.004f, -0.004f, across + bristles);
        return body * smoothstep(-0.004f, 0.004f, ends);
    });
}

// --- Mask frames ---

Field deckledEdge()
{
    return roughRectangle(34, 10, 40, 4, 1.5f, 431);
}

Field tornEdge()
{
    return roughRectangle(40, 22, 10, 6, 1.0f, 441);
}

Field scalloped()
{
    return feathered(painted([](QPainter& p) {
        // Bumps of radius 20 stand 40 apart, centred on the rectangle's edge, so neighbours just
        // touch. The sides of 720 and 520 pixels hold exactly 18 and 13 of them. A new inset or
        // radius should divide the sides evenly too.
        const qreal inset = 40, r = 20;
        p.drawRect(QRectF(inset, inset, width - 2 * inset, height - 2 * inset));
        // The 0.1 keeps the last bump if adding up the steps rounds slightly high.
        for (qreal x = inset + r; x <= width - inset - r + 0.1; x += 2 * r) {
            p.drawEllipse(QPointF(x, inset), r, r);
            p.drawEllipse(QPointF(x, height - inset), r, r);
        }
        for (qreal y = inset + r; y <= height - inset - r + 0.1; y += 2 * r) {
            p.drawEllipse(QPointF(inset, y), r, r);
            p.drawEllipse(QPointF(width - inset, y), r, r);
        }
    }),
        1);
}

Field stamp()
{
    return feathered(painted([](QPainter& p) {
        const qreal edge = 24, hole = 9, step = 25;
        p.drawRect(QRectF(edge, edge, width - 2 * edge, height - 2 * edge));
        // Black discs bite the perforations out of the white sheet, so they must be painted after
        // it.
        p.setBrush(Qt::black);
        for (qreal x = edge; x <= width - edge + 0.1; x += step) {
            p.drawEllipse(QPointF(x, edge), hole, hole);
            p.drawEllipse(QPointF(x, height - edge), hole, hole);
        }
        for (qreal y = edge; y <= height - edge + 0.1; y += step) {
            p.drawEllipse(QPointF(edge, y), hole, hole);
            p.drawEllipse(QPointF(width - edge, y), hole, hole);
        }
    }),
        1);
}

Field pinking()
{
    return computed([](float x, float y) {
        const float tooth = 14.0f;
        // A triangle wave from 0 to 14 that repeats every 28 pixels: 14 at t = 0, 7 at 7, and 0 at
        // 14. Subtracted from the distance, it moves the edge between 30 and 44 pixels from the
        // side.
        auto zig = [tooth](float t) { return std::abs(std::fmod(t, 2 * tooth) - tooth); };
        const float d = std::min(std::min(y - 30 - zig(x), height - 30 - zig(x) - y),
            std::min(x - 30 - zig(y), width - 30 - zig(y) - x));
        return smoothstep(-0.8f, 0.8f, d);
    });
}

Field grunge()
{
    return computed([](float x, float y) {
        const float n = fbm3(x / 90, y / 90, 0.7f, 6, 451, 0.62f);
        const float speck = fbm3(x / 7, y / 7, 0.2f, 2, 452);
        // Coarse noise shapes the border and fine noise adds specks. Together they shift the
        // distance by at most 59, so a point over 61 pixels inside the inset line stays white.
        const float d = insideRectangle(x, y, 50) + 45 * n + 14 * speck;
        return smoothstep(-2.0f, 2.0f, d);
    });
}

Field brushedEdge()
{
    return computed([](float x, float y) {
        // Strokes run along each side, so the ragged ends point along the edge.
        const float horizontal = std::min(y, height - y) - 48 + 26 * fbm3(x / 260, y / 9, 0.1f, 4, 461);
        // The scales are swapped from the line above, as this side runs down the picture: slow
        // change over y, fast change over x.
        const float vertical = std::min(x, width - x) - 48 + 26 * fbm3(x / 9, y / 260, 0.6f, 4, 462);
        return smoothstep(-1.5f, 1.5f, std::min(horizontal, vertical));
    });
}

Field softEdge()
{
    // Black for the outer 8 pixels, then a rise to full white 78 pixels from the side.
    return computed([](float x, float y) { return smoothstep(0.0f, 70.0f, insideRectangle(x, y, 8)); });
}

Field roundedCorners()
{
    return feathered(
        painted([](QPainter& p) { p.drawRoundedRect(QRectF(20, 20, width - 40, height - 40), 46, 46); }), 1);
}

Field sprayEdge()
{
    return computed([](float x, float y) {
        const float d = insideRectangle(x, y, 30);
        const float density = smoothstep(-10.0f, 60.0f, d + 12 * fbm3(x / 120, y / 120, 0.4f, 3, 471));
        // Each pixel gets a fixed pseudo-random threshold from its own position, so repeated runs
        // give the same spray. Where density is 0.25, about a quarter of the pixels turn white,
        // and there are no greys between.
        const float grain = float(hash3(int(x), int(y), 0, 472) & 1023u) / 1023.0f;
        return grain < density ? 1.0f : 0.0f;
    });
}

// Shows the sample where the mask is white and plain white where it is black. The sample is
// stretched to the mask's size first, because the two are read pixel for pixel.
QImage thumbnailOf(const Field& mask, const QImage& sample)
{
    QImage picture = sample.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    forEachRow(height, [&](int y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = mix(qRgb(255, 255, 255), line[x], std::clamp(mask.at(x, y), 0.0f, 1.0f));
    });
    return picture;
}

// The shape is held as a function pointer, so building the tables draws nothing. The name serves
// as file name, title and key.
struct MaskSpec {
    const char* name;
    Field (*make)();
    bool autoRotate;
};

} // namespace

MaskResources drawMasks(ResourceOutput& out, const QImage& sample)
{
    // Shapes with an up and a down are not turned onto upright pictures.
    const MaskSpec masks[] = {
        { "Oval", oval, true },
        { "Soft Vignette", softVignette, true },
        { "Circle", circle, true },
        { "Rounded Rectangle", roundedRectangle, true },
        { "Heart", heart, false },
        { "Star", star, false },
        { "Diamond", diamond, true },
        { "Hexagon", hexagon, true },
        { "Cloud", cloud, false },
        { "Keyhole", keyhole, false },
        { "Arch Window", archWindow, false },
        { "Splash", splash, true },
        { "Torn Paper", tornPaper, true },
        { "Brush Stroke", brushStroke, true },
    };
    const MaskSpec frames[] = {
        { "Deckled Edge", deckledEdge, true },
        { "Torn Edge", tornEdge, true },
        { "Scalloped Edge", scalloped, true },
        { "Stamp Edge", stamp, true },
        { "Pinked Edge", pinking, true },
        { "Grunge Edge", grunge, true },
        { "Brushed Edge", brushedEdge, true },
        { "Soft Edge", softEdge, true },
        { "Rounded Corners", roundedCorners, true },
        { "Spray Edge", sprayEdge, true },
    };

    // Both tables feed one map keyed by name, so a name must be unique across masks and frames.
    // Only masks are added to maskList.
    MaskResources result;
    auto write = [&](const MaskSpec& spec, const QString& folder, const QString& group) {
        const QString name = QLatin1String(spec.name);
        // The field is computed once and used for both the picture and its thumbnail.
        const Field mask = spec.make();
        out.png(folder + QStringLiteral("/Images/") + name + QStringLiteral(".png"), group, toGrey(mask));
        out.thumbnail(folder + QStringLiteral("/Thumbnails/") + name + QStringLiteral(".jpg"),
            thumbnailOf(mask, sample));
        result.descriptions.insert(name,
            QVariantMap {
                { QStringLiteral("title"), name }, { QStringLiteral("autoRotate"), spec.autoRotate } });
    };
    for (const MaskSpec& spec : masks) {
        write(spec, QStringLiteral("Masks"), QStringLiteral("Masks"));
        result.maskList << QStringLiteral("Images/") + QLatin1String(spec.name) + QStringLiteral(".png");
    }
    for (const MaskSpec& spec : frames)
        write(spec, QStringLiteral("MaskFrames"), QStringLiteral("Mask Frames"));
    return result;
}
