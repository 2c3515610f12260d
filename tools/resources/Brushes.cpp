// Brush stamps "Stroke 1" … : grey marks whose alpha is the mark's shape, so that a stamp
// tinted by filling it "source atop" keeps its shape and takes the colour.
#include "Procedural.h"
#include "ResourceKinds.h"
#include "ResourceOutput.h"

#include <QPainter>
#include <QPainterPath>

using namespace proc;

namespace {

constexpr int side = 128;
constexpr float centre = side / 2.0f;

template <typename Alpha> Field alphaField(Alpha alpha)
{
    Field field(side, side);
    forEachRow(side, [&](int y) {
        for (int x = 0; x < side; ++x) {
            // Position relative to the centre, in units of half the stamp.
            const float px = (x + 0.5f - centre) / centre, py = (y + 0.5f - centre) / centre;
            field.at(x, y) = alpha(px, py);
        }
    });
    return field;
}

// A soft round dab with a Gaussian edge.
Field softRound()
{
    return alphaField([](float x, float y) {
        const float r2 = x * x + y * y;
        return std::exp(-2.4f * r2) * (1.0f - smoothstep(0.8f, 1.0f, r2));
    });
}

// A firm round dab with a slightly ragged, antialiased rim.
Field firmRound()
{
    return alphaField([](float x, float y) {
        const float angle = std::atan2(y, x);
        const float rim = 0.78f + 0.04f * noise3(std::cos(angle) * 3, std::sin(angle) * 3, 0, 201);
        return 1.0f - smoothstep(rim - 0.06f, rim, std::hypot(x, y));
    });
}

// A flat brush pulled sideways: parallel bristle tracks of differing pressure, tapering at
// both ends.
Field bristles()
{
    Random random(211);
    float pressure[48];
    for (float& p : pressure)
        p = float(random.range(0.35, 1.0));
    return alphaField([&](float x, float y) {
        const float along = (x + 1.0f) * 0.5f; // 0 … 1 along the stroke
        const float bend = 0.12f * std::sin(along * 3.14159f);
        const float across = (y + bend) / 0.55f; // -1 … 1 across
        if (std::abs(across) >= 1.0f)
            return 0.0f;
        const float track = (across + 1.0f) * 0.5f * 48;
        const int i = std::min(47, int(track));
        const float inTrack = track - i;
        const float bristle
            = smoothstep(0.0f, 0.3f, inTrack) * (1.0f - smoothstep(0.7f, 1.0f, inTrack)) * 0.5f + 0.5f;
        const float length = 0.82f + 0.15f * pressure[(i * 7) % 48];
        const float ends
            = smoothstep(0.02f, 0.18f, along) * (1.0f - smoothstep(length - 0.2f, length, along));
        const float edge = 1.0f - smoothstep(0.85f, 1.0f, std::abs(across));
        const float dry
            = smoothstep(-0.3f, 0.2f, noise3(along * 9, track * 0.7f, 0, 212) + 0.4f * pressure[i]);
        return ends * edge * bristle * pressure[i] * dry;
    });
}

// A dry brush stroke along a curve, broken up where the paint runs out.
Field dryStroke()
{
    return alphaField([](float x, float y) {
        const float curve = y - 0.25f * std::sin((x + 1.0f) * 1.6f) + 0.1f;
        const float along = (x + 1.0f) * 0.5f;
        const float width = 0.32f * (0.6f + 0.4f * std::sin(along * 3.14159f));
        const float body = 1.0f - smoothstep(width * 0.7f, width, std::abs(curve));
        const float ends = smoothstep(0.03f, 0.12f, along) * (1.0f - smoothstep(0.85f, 0.97f, along));
        const float streaks = fbm3(along * 3, curve * 40, 0, 3, 221, 0.6f);
        const float breakup = smoothstep(-0.15f + along * 0.5f, 0.25f + along * 0.5f, streaks + 0.5f);
        return body * ends * breakup;
    });
}

// A splatter: a blob with droplets thrown round it.
Field splatter()
{
    Random random(231);
    struct Drop {
        float x, y, r;
    };
    std::vector<Drop> drops;
    for (int i = 0; i < 26; ++i) {
        const float angle = float(random.range(0, 6.2832));
        const float distance = float(random.range(0.45, 0.92));
        drops.push_back(
            { std::cos(angle) * distance, std::sin(angle) * distance, float(random.range(0.015, 0.06)) });
    }
    return alphaField([&](float x, float y) {
        const float angle = std::atan2(y, x);
        const float lobes = 0.38f + 0.08f * std::sin(angle * 7 + 0.5f) + 0.05f * std::sin(angle * 13);
        float a = 1.0f - smoothstep(lobes - 0.03f, lobes + 0.01f, std::hypot(x, y));
        for (const Drop& d : drops)
            a = std::max(a, 1.0f - smoothstep(d.r * 0.7f, d.r, std::hypot(x - d.x, y - d.y)));
        return a;
    });
}

// Chalk on rough paper: a rounded mark whose inside is full of paper grain.
Field chalk()
{
    return alphaField([](float x, float y) {
        const float shape = 1.0f - smoothstep(0.45f, 0.8f, std::hypot(x * 0.8f, y * 1.25f));
        const float grain = fbm3(x * 24, y * 24, 0, 4, 241, 0.55f);
        return shape * smoothstep(-0.35f, 0.25f, grain + shape * 0.3f);
    });
}

// A calligraphic crescent: a pointed stroke that swells in the middle.
Field crescent()
{
    return alphaField([](float x, float y) {
        const float along = (x + 1.0f) * 0.5f;
        const float middle = 0.35f * std::sin(along * 3.14159f);
        const float arc = y + 0.45f * (1.0f - std::pow(2 * along - 1, 2.0f)) - 0.2f;
        const float d = std::abs(arc) - middle * 0.5f;
        return (1.0f - smoothstep(-0.02f, 0.02f, d)) * smoothstep(0.02f, 0.06f, along)
            * (1.0f - smoothstep(0.94f, 0.98f, along));
    });
}

// A sea sponge pressed on: a round patch full of holes.
Field sponge()
{
    return alphaField([](float x, float y) {
        const float r = std::hypot(x, y);
        const float patch = 1.0f - smoothstep(0.55f, 0.9f, r + 0.12f * noise3(x * 4, y * 4, 3, 251));
        const float holes = fbm3(x * 12, y * 12, 0, 3, 252, 0.5f);
        return patch * smoothstep(-0.05f, 0.12f, holes);
    });
}

// A watercolour blot: soft inside, with the pigment gathered at its edge.
Field watercolour()
{
    return alphaField([](float x, float y) {
        const float angle = std::atan2(y, x);
        const float edge = 0.7f + 0.12f * noise3(std::cos(angle) * 2.5f, std::sin(angle) * 2.5f, 1, 261);
        const float r = std::hypot(x, y) / edge;
        if (r >= 1.0f)
            return 0.0f;
        const float inside = 0.35f + 0.15f * fbm3(x * 5, y * 5, 2, 3, 262);
        const float rim = std::exp(-std::pow((1.0f - r) / 0.08f, 2.0f));
        return std::min(1.0f, (inside + 0.6f * rim) * (1.0f - smoothstep(0.97f, 1.0f, r)));
    });
}

// A fan brush flicked once: fine lines spreading from a point.
Field fan()
{
    Random random(271);
    float strength[40];
    for (float& s : strength)
        s = float(random.range(0.3, 1.0));
    return alphaField([&](float x, float y) {
        const float ox = x + 0.9f, oy = y - 0.7f; // the fan's handle, lower left
        const float r = std::hypot(ox, oy);
        const float angle = std::atan2(-oy, ox); // 0 … π/2 across the fan
        const float t = angle / 1.5708f;
        if (t <= 0.0f || t >= 1.0f)
            return 0.0f;
        const float line = t * 40;
        const int i = std::min(39, int(line));
        const float thin = 1.0f - smoothstep(0.15f, 0.45f, std::abs(line - i - 0.5f));
        const float length = 1.2f + 0.4f * strength[i];
        const float reach = smoothstep(0.35f, 0.55f, r) * (1.0f - smoothstep(length - 0.35f, length, r));
        return thin * reach * strength[i];
    });
}

} // namespace

void drawBrushes(ResourceOutput& out)
{
    Field (*const makers[])()
        = { softRound, firmRound, bristles, dryStroke, splatter, chalk, crescent, sponge, watercolour, fan };
    const QString group = QStringLiteral("Brushes");
    int number = 1;
    for (auto make : makers) {
        const QImage stamp = toAlpha(make(), QColor(96, 96, 96));
        out.png(QStringLiteral("Brushes/Stroke %1.png").arg(number++), group, stamp);
    }
}
