// Backgrounds: whole pictures to lay behind or blend with the user's picture.
#include "Procedural.h"
#include "ResourceKinds.h"
#include "ResourceOutput.h"

#include <QPainter>
#include <QRadialGradient>

using namespace proc;

namespace {

// Every background has this size. The painters work in fractions of it, so the same step in u
// covers 800/600, about 1.33, times as many pixels as in v.
constexpr int width = 800;
constexpr int height = 600;

// Calls pixel(u, v, x, y) for each pixel. u and v start at 0 and stay just below 1 (799/800 in the
// last column). The functions passed in only read what they capture, so a pixel's colour does not
// depend on the order in which rows are drawn.
template <typename Pixel> QImage paint(Pixel pixel)
{
    QImage image(width, height, QImage::Format_RGB32);
    forEachRow(height, [&](int y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = pixel(x / float(width), y / float(height), x, y);
    });
    return image;
}

QImage blueSky()
{
    const Ramp sky { { { 0.0f, QColor(38, 92, 178) }, { 0.6f, QColor(110, 165, 225) },
        { 1.0f, QColor(200, 222, 240) } } };
    // The cloud noise runs through 5 units across 800 pixels but 9 units down 600, or 160 pixels a
    // unit against 67, which makes the clouds wider than they are tall.
    return paint([&](float u, float v, int, int) {
        const QRgb base = sky.at(v);
        // Clouds thin out towards the top and flatten towards the horizon.
        const float n = fbm3(u * 5, v * 9, 0.5f, 6, 301, 0.55f);
        // Where the noise is 0, the top of the picture gives -0.1, below the threshold and so
        // clear sky. The bottom gives 0.15, a quarter of the way from 0.05 to 0.45, and so some
        // cloud.
        const float cover = smoothstep(0.05f, 0.45f, n + 0.25f * v - 0.1f);
        // Samples the same seed at a slightly shifted place, so the shading follows the shapes of
        // the clouds.
        const float lit = 0.85f + 0.15f * fbm3(u * 5 - 0.03f, v * 9 - 0.05f, 0.5f, 4, 301);
        return mix(base, shade(qRgb(250, 250, 252), lit), cover);
    });
}

QImage sunsetHills()
{
    const Ramp sky { { { 0.0f, QColor(40, 30, 90) }, { 0.35f, QColor(170, 70, 110) },
        { 0.6f, QColor(250, 140, 70) }, { 0.75f, QColor(255, 210, 120) } } };
    // Gives the height of a crest as a v value. v grows downwards, so subtracting raises the
    // crest: base 0.7 and amplitude 0.18 with a noise of 0 give 0.61. The noise depends on u
    // alone, so each column has one crest.
    auto ridge = [](float u, float base, std::uint32_t seed, float amplitude) {
        return base - amplitude * (0.5f + 0.5f * fbm3(u * 3, 0, 0, 5, seed, 0.5f));
    };
    return paint([&](float u, float v, int, int) {
        QRgb c = sky.at(v);
        // The factor 1.33 evens out the picture's proportions, without which the sun would be a
        // wide ellipse. Distances are then in picture heights: the disc is full to 0.05 (30
        // pixels) and gone at 0.065 (39 pixels).
        const float sun = std::hypot((u - 0.62f) * 1.33f, v - 0.62f);
        c = mix(c, qRgb(255, 240, 190), 1.0f - smoothstep(0.05f, 0.065f, sun));
        c = mix(c, qRgb(255, 200, 120), 0.5f * (1.0f - smoothstep(0.06f, 0.3f, sun)));
        // Three ridges, the nearer the darker.
        const QRgb ridges[] = { qRgb(120, 60, 90), qRgb(70, 36, 70), qRgb(30, 18, 40) };
        const float bases[] = { 0.7f, 0.8f, 0.92f };
        // Runs from far to near, each ridge painting over the one before, so the order decides
        // what hides what. The sun was mixed in earlier and sinks behind the ridges.
        for (int i = 0; i < 3; ++i) {
            if (v > ridge(u, bases[i], 311 + i, 0.18f - i * 0.03f))
                c = ridges[i];
        }
        return c;
    });
}

QImage woodPlanks()
{
    return paint([](float u, float v, int, int y) {
        // Planks are 120 pixels high, which divides the 600 rows into five, numbered 0 to 4.
        const int plank = y / 120;
        // One value from 0 to 0.999 for the whole plank. It moves the noise, so the grain does not
        // run on into the next plank, and it also places the joint.
        const float offset = float(hash3(plank, 0, 0, 321) % 1000) / 1000.0f;
        const float ring = fbm3(u * 2 + offset * 10, v * 30, offset * 5, 4, 322) * 6 + v * 50;
        // The sine repeats every 2 units of ring. The v * 50 part alone would give 25 straight
        // grain lines, 24 pixels apart, and the noise in ring bends them.
        const float grain = 0.5f + 0.5f * std::sin(ring * 3.14159f);
        const float fibre = fbm3(u * 80, v * 8, offset, 2, 323);
        const float tone = 0.8f + 0.2f * float(hash3(plank, 1, 0, 324) % 100) / 100.0f;
        QRgb c = mix(qRgb(120, 72, 38), qRgb(186, 128, 74), grain * 0.7f + 0.15f * fibre);
        c = shade(c, tone);
        const int inPlank = y % 120;
        // Darkens rows 0 to 2 and 118 to 119 of each plank, which together form a gap of five rows
        // between neighbours.
        if (inPlank < 3 || inPlank > 117)
            c = shade(c, 0.45f);
        // Butt joints, one per plank at its own place.
        const float joint = 0.2f + 0.6f * offset;
        // The joint lies between 0.2 and 0.8 of the width, clear of the picture's sides. 0.002 is
        // 1.6 pixels to either side, so the line is three or four pixels wide.
        if (std::abs(u - joint) < 0.002f)
            c = shade(c, 0.5f);
        return c;
    });
}

QImage marble()
{
    return paint([](float u, float v, int, int) {
        const float turbulence = fbm3(u * 4, v * 3, 0.3f, 6, 331, 0.55f);
        const float s = std::sin((u * 3 + v * 5) * 2 + turbulence * 3);
        // 1 - |s| peaks where the sine crosses zero, and the power narrows that peak to a thin
        // vein: |s| = 0.2 leaves 0.33, and 0.5 leaves only 0.03. The finer veins below slant the
        // other way and use a power of 18 to be thinner still.
        const float vein = std::pow(1.0f - std::abs(s), 5.0f);
        const float fine = std::pow(1.0f - std::abs(std::sin((u * 9 - v * 4) * 3 + turbulence * 5)), 18.0f);
        const float cloud = 0.5f + 0.5f * fbm3(u * 8, v * 8, 2, 4, 332);
        QRgb c = mix(qRgb(238, 236, 230), qRgb(214, 210, 204), cloud);
        c = mix(c, qRgb(120, 120, 130), vein * 0.55f);
        return mix(c, qRgb(160, 150, 140), fine * 0.35f);
    });
}

QImage bokeh()
{
    QImage image = paint(
        [](float u, float v, int, int) { return mix(qRgb(20, 12, 40), qRgb(60, 20, 50), 0.5f * (u + v)); });
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The fixed seed repeats the same discs on every run. All draws come from one sequence, so
    // adding or removing one inside the loop changes every disc after it.
    Random random(341);
    const QColor colours[]
        = { QColor(255, 190, 90), QColor(255, 120, 150), QColor(130, 170, 255), QColor(255, 240, 200) };
    for (int i = 0; i < 70; ++i) {
        // Centres may lie up to 20 pixels outside, so that some discs are cut off by the picture's
        // edge.
        const QPointF c(random.range(-20, width + 20), random.range(-20, height + 20));
        const qreal r = random.range(14, 60);
        QColor colour = colours[random.below(4)];
        QRadialGradient disc(c, r);
        colour.setAlphaF(float(random.range(0.12, 0.35)));
        disc.setColorAt(0.0, colour);
        disc.setColorAt(0.85, colour);
        QColor rim = colour;
        // The rim is 1.6 times as opaque as the disc, at most about 0.56 for the present range.
        // The limit keeps the value valid for setAlphaF if that range is raised.
        rim.setAlphaF(std::min(1.0f, colour.alphaF() * 1.6f));
        disc.setColorAt(0.95, rim);
        disc.setColorAt(1.0, Qt::transparent);
        p.setBrush(disc);
        // Adds the light of overlapping discs, so they brighten each other instead of the later
        // one covering the earlier.
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.drawEllipse(c, r, r);
    }
    return image;
}

QImage starryNight()
{
    QImage image = paint([](float u, float v, int x, int y) {
        QRgb c = mix(qRgb(4, 6, 20), qRgb(16, 28, 70), v);
        // A band of faint glow across the sky.
        const float band = std::exp(-std::pow((v - 0.35f - 0.3f * u) / 0.14f, 2.0f));
        const float dust = 0.5f + 0.5f * fbm3(u * 6, v * 6, 1, 5, 351);
        c = mix(c, qRgb(120, 110, 150), band * dust * 0.45f);
        const std::uint32_t h = hash3(x, y, 0, 352);
        // The low ten bits of the hash pick about 3 pixels in 1024 as stars, some 1400 in all. The
        // brightness uses the next eight bits, because the low ones are always 0, 1 or 2 for a
        // chosen pixel.
        if ((h & 1023u) < 3) {
            const float brightness = 0.4f + 0.6f * float((h >> 10) & 255u) / 255.0f;
            c = mix(c, qRgb(255, 250, 235), brightness);
        }
        return c;
    });
    // A few brighter stars with a soft halo.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    Random random(353);
    for (int i = 0; i < 30; ++i) {
        const QPointF c(random.range(0, width), random.range(0, height * 0.9));
        const qreal r = random.range(2, 6);
        // The gradient reaches transparency at the same radius as the ellipse drawn below, so the
        // halo has no visible edge.
        QRadialGradient glow(c, r * 2.5);
        glow.setColorAt(0.0, QColor(255, 255, 245, 255));
        glow.setColorAt(0.25, QColor(220, 230, 255, 160));
        glow.setColorAt(1.0, Qt::transparent);
        p.setBrush(glow);
        p.drawEllipse(c, r * 2.5, r * 2.5);
    }
    return image;
}

QImage linen()
{
    return paint([](float u, float v, int x, int y) {
        // Warp and weft threads of slightly varying thickness.
        const float warp = 0.5f + 0.5f * std::sin(x * 1.9f + 1.5f * fbm3(u * 40, 0, 0, 2, 361));
        // A thread repeats about every 3.3 pixels (2 pi / 1.9), and the noise shifts the phase to
        // vary its thickness.
        const float weft = 0.5f + 0.5f * std::sin(y * 1.9f + 1.5f * fbm3(0, v * 40, 1, 2, 362));
        // Blocks of 3 by 3 pixels alternate like a chessboard, and the thread lying on top in a
        // block has the larger share, 0.6, of its brightness.
        const bool over = ((x / 3 + y / 3) & 1) != 0;
        const float thread = over ? 0.6f * warp + 0.4f * weft : 0.4f * warp + 0.6f * weft;
        const float slub = fbm3(u * 3, v * 90, 2, 3, 363) * 0.08f + fbm3(u * 90, v * 3, 3, 3, 364) * 0.08f;
        return shade(qRgb(226, 216, 196), 0.82f + 0.16f * thread + slub);
    });
}

QImage parchment()
{
    return paint([](float u, float v, int, int) {
        const float blotch = fbm3(u * 4, v * 3, 0.7f, 6, 371, 0.55f);
        const float fibre = fbm3(u * 60, v * 60, 0.2f, 2, 372);
        QRgb c = mix(qRgb(242, 228, 196), qRgb(214, 186, 138), smoothstep(-0.3f, 0.6f, blotch));
        c = shade(c, 0.97f + 0.04f * fibre);
        // Edges darkened by age.
        const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
        // edge is the distance to the nearest side, from 0 to 0.5. Brightness rises from about
        // 0.75 at the border to full at 0.18, and the blotches move that limit so the darkening
        // looks uneven.
        return shade(c, 0.75f + 0.25f * smoothstep(0.0f, 0.18f, edge + 0.04f * blotch));
    });
}

QImage brushedMetal()
{
    Field streaks(width, height);
    forEachRow(height, [&](int y) {
        // Mixes values shared by runs of 40 pixels, for long streaks, with values for single
        // pixels. The weights 0.6 and 0.4 keep the sum between 0 and 1.
        for (int x = 0; x < width; ++x)
            streaks.at(x, y) = float(hash3(x / 40, y, 0, 382) & 255u) / 255.0f * 0.6f
                + float(hash3(x, y, 1, 383) & 255u) / 255.0f * 0.4f;
    });
    // Blur along the brushing direction only.
    for (int pass = 0; pass < 3; ++pass) {
        // Each row reads and writes only itself, so rows do not depend on each other within a
        // pass. Repeating the box blur three times brings it close to a smooth Gaussian one.
        forEachRow(height, [&](int y) {
            // The results wait in a separate line because the moving sum still has to subtract the
            // old values of pixels already passed.
            std::vector<float> line(width);
            float sum = 0;
            const int r = 24;
            // Fills the window of 49 pixels around x = 0. Positions left of the picture repeat its
            // first pixel, which therefore counts 25 times.
            for (int i = -r; i <= r; ++i)
                sum += streaks.at(std::clamp(i, 0, width - 1), y);
            for (int x = 0; x < width; ++x) {
                line[x] = sum / (2 * r + 1);
                // Moves the window on by one pixel, adding the one entering on the right and
                // removing the one leaving on the left. Both are limited to the row just as in the
                // first sum, so the total stays right at the ends.
                sum += streaks.at(std::min(x + r + 1, width - 1), y) - streaks.at(std::max(x - r, 0), y);
            }
            for (int x = 0; x < width; ++x)
                streaks.at(x, y) = line[x];
        });
    }
    return paint([&](float u, float v, int x, int y) {
        // A broad sheen as from a window above.
        const float sheen = std::exp(-std::pow((v - 0.35f + 0.1f * u) / 0.35f, 2.0f));
        const float k = 0.55f + 0.25f * sheen + 0.3f * (streaks.at(x, y) - 0.5f);
        return shade(qRgb(200, 204, 210), k);
    });
}

QImage mountains()
{
    const Ramp sky { { { 0.0f, QColor(96, 140, 200) }, { 0.55f, QColor(196, 212, 230) },
        { 1.0f, QColor(226, 230, 236) } } };
    const QRgb haze = qRgb(206, 216, 230);
    return paint([&](float u, float v, int, int) {
        QRgb c = sky.at(v);
        // Ranges one behind the other: ridged noise gives sharp crests, and the farther a
        // range, the more it fades into the haze.
        for (int i = 0; i < 5; ++i) {
            const float base = 0.5f + i * 0.1f;
            const float amplitude = 0.3f - i * 0.045f;
            const float n = fbm3(u * (1.6f + 0.8f * i) + i * 3.1f, 0.7f * i, 0, 6, 391 + i, 0.5f);
            // The crest is highest where the noise crosses zero, which makes sharp peaks: n = 0
            // gives 1, and n = 0.25 gives 0.65 squared, about 0.42.
            const float ridged = std::pow(1.0f - std::abs(n) * 1.4f, 2.0f);
            // The clamp keeps the crest between base - amplitude and base, so the farthest range
            // stays between v = 0.2 and 0.5.
            const float top = base - amplitude * std::clamp(ridged, 0.0f, 1.0f);
            if (v > top) {
                // Falls from 1 for the farthest range to 0 for the nearest, which gets neither
                // haze nor mist. Nearer ranges come later in the loop and replace the colour of
                // those behind.
                const float distance = 1.0f - i / 4.0f;
                const QRgb rock = mix(
                    qRgb(52, 70, 66), qRgb(86, 96, 84), 0.5f + 0.5f * fbm3(u * 30, v * 30, float(i), 3, 396));
                c = mix(rock, haze, distance * 0.78f);
                // Snow on the high ground of the far ranges.
                if (i < 2)
                    c = mix(c, qRgb(244, 246, 250),
                        (1.0f - smoothstep(top + 0.01f, top + 0.06f, v))
                            * (1.0f - smoothstep(0.22f, 0.34f, v)) * 0.85f);
                // Light mist in the valleys.
                c = mix(c, haze, 0.35f * smoothstep(top + 0.05f, top + 0.2f, v) * distance);
            }
        }
        return c;
    });
}

} // namespace

void drawBackgrounds(ResourceOutput& out)
{
    struct Named {
        const char* name;
        QImage (*make)();
    };
    // Each name also becomes the file name, so "Blue Sky" is written as "Backgrounds/Blue
    // Sky.jpg". A new background needs a function without parameters and an entry here.
    const Named backgrounds[] = {
        { "Blue Sky", blueSky },
        { "Bokeh", bokeh },
        { "Brushed Metal", brushedMetal },
        { "Linen", linen },
        { "Marble", marble },
        { "Mountains", mountains },
        { "Parchment", parchment },
        { "Starry Night", starryNight },
        { "Sunset Hills", sunsetHills },
        { "Wood Planks", woodPlanks },
    };
    const QString group = QStringLiteral("Backgrounds");
    for (const Named& b : backgrounds)
        out.jpeg(QStringLiteral("Backgrounds/%1.jpg").arg(QLatin1String(b.name)), group, b.make());
}
