/*
 * Grows random levels outwards from the picture's centre and colours them by the hue range over a
 * background. Five seed pixels come first, then LineOut() fills the two axes between them, and
 * last RoundOutAng1() fills ring after ring, starting from the axis pixels. Each new level is the
 * average of two known ones plus a random offset that grows with distance, so this order must be
 * kept. The levels live in screen during a computing run, and PutPixelAtX() copies them, scaled to
 * 0 to 1, into the cached value buffer that recolouring uses.
 */
#include "GLIF_RadialPlasma.h"

#include "GLIFColorScheme.h"
#include "GLIFRaster.h"

#include "foundation/Random.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const GLIFInput radialInputs[] = {
    {"GLIFFadeOut", GLIFInput::Kind::Real, -1.0, 1.0, 0.0},
    {"GLIFRoughness", GLIFInput::Kind::Real, 1.0, 20.0, 3.35},
    {"GLIFColorRangeMin", GLIFInput::Kind::Real, 0.0, 1.0, 0.52},
    {"GLIFColorRangeMax", GLIFInput::Kind::Real, 0.0, 1.0, 0.89},
    {"GLIFUseBackgroundColor", GLIFInput::Kind::Boolean, 0, 1, 0},
    {"GLIFBackgroundColor", GLIFInput::Kind::Colour, 0, 0, 0, 0xffffffff},
};

constexpr double quarter = std::numbers::pi / 2;

} // namespace

// A node of the subdivision of one quarter from α to β: the middle μ = (α + β)/2 and
// the nodes of (α, μ) and (μ, β), or −1 where an arc of 0.002 or less ends the split.
struct GLIFArcNode {
    GLIFArcDirection middle;
    int left, right;
};

namespace {

// Appends the nodes of an arc, parent before children, so the root of a tree is at index 0. A
// quarter is halved ten times, which gives 1023 nodes about 0.00153 apart; at radius 600
// neighbouring directions are some 0.92 pixels apart.
int buildArcTree(double alpha, double beta, std::vector<GLIFArcNode>& tree)
{
    if (std::fabs(alpha - beta) <= 0.002)
        return -1;
    const double mu = (alpha + beta) / 2;
    // The node is remembered by index, since push_back() in the recursive calls may move the
    // vector's elements.
    const int node = static_cast<int>(tree.size());
    tree.push_back({{std::cos(mu), std::sin(mu)}, -1, -1});
    const int left = buildArcTree(alpha, mu, tree);
    const int right = buildArcTree(mu, beta, tree);
    tree[node].left = left;
    tree[node].right = right;
    return node;
}

struct QuarterTrees {
    GLIFArcDirection ends[5];
    std::vector<GLIFArcNode> trees[4];
};

const QuarterTrees& quarterTrees()
{
    // Built on the first call and shared from then on, as the angles do not depend on the picture
    // size.
    static const QuarterTrees built = [] {
        QuarterTrees q;
        for (int i = 0; i <= 4; ++i)
            q.ends[i] = {std::cos(i * quarter), std::sin(i * quarter)};
        for (int i = 0; i < 4; ++i)
            buildArcTree(i * quarter, (i + 1) * quarter, q.trees[i]);
        return q;
    }();
    return built;
}

} // namespace

GLIFInputTable GLIF_RadialPlasma::inputs() const
{
    return radialInputs;
}

void GLIF_RadialPlasma::readAttributes(const QVariantMap& attributes)
{
    _fadeOut = readDouble(attributes, QStringLiteral("GLIFFadeOut"), 0.0);
    _roughness = readDouble(attributes, QStringLiteral("GLIFRoughness"), 10.0);
}

PicturePtr GLIF_RadialPlasma::generate(std::int64_t width, std::int64_t height)
{
    _iWeight = width;
    _iHeight = height;
    _centreX = width / 2;
    _centreY = height / 2;
    std::vector<double>& values = valueBuffer();
    // The level grid is needed just while computing. It is emptied afterwards although
    // _sizeOfBuffer keeps its value, so GetPixelAtX() and PutPixelAtX() may be called only during
    // such a run.
    if (needsUpdateCashe() || values.size() != static_cast<std::size_t>(width * height)) {
        _sizeOfBuffer = width * height;
        values.assign(static_cast<std::size_t>(_sizeOfBuffer), GLIFRaster::noValueMarker());
        screen.assign(static_cast<std::size_t>(_sizeOfBuffer), 0);
        radialPlasmaGeneratorWidth();
        screen = {};
    }
    // Pixels without a value (the marker, or a seed whose level came out as 0) stay
    // transparent, in a computing run as in a recolouring one.
    QImage bitmap = GLIFRaster::makeBitmap(width, height, GLIFRaster::Start::Unset);
    GLIFRaster::colourise(bitmap, values, colorRangeMin(), colorRangeMax(), GLIFRaster::Unvalued::NotPositive);
    return GLIFRaster::pictureOnBackground(bitmap, *this);
}

void GLIF_RadialPlasma::radialPlasmaGeneratorWidth()
{
    const std::int64_t cx = _centreX;
    const std::int64_t cy = _centreY;
    // The largest distance that fits both ways from the centre. At an even width of 100 the centre
    // is 50 and 50 + 50 lies one column outside, hence the limits on the right and lower seeds.
    const std::int64_t rho = std::min(cx, cy);
    const Point seeds[] = {
        {cx, cy},
        {std::max<std::int64_t>(cx - rho, 0), cy},
        {std::min(cx + rho, _iWeight - 1), cy},
        {cx, std::max<std::int64_t>(cy - rho, 0)},
        {cx, std::min(cy + rho, _iHeight - 1)},
    };
    const std::int64_t fade = truncToInt64(_fadeOut * static_cast<double>(rho));
    for (const Point& seed : seeds) {
        const int r = Random::rand();
        // The mask wraps instead of clamping: a drawn level of 10 with a fade of 50 gives -40,
        // which becomes 216.
        PutPixelAtX(seed.x, seed.y, ((r % 255) + 1 - fade) & 0xff);
    }
    const Point& left = seeds[1];
    const Point& right = seeds[2];
    const Point& upper = seeds[3];
    const Point& lower = seeds[4];
    // The axes come before the rings, because every quarter arc starts from the levels at its two
    // ends on the axes.
    LineOut(cx, cy, right.x, right.y);
    LineOut(cx, cy, left.x, left.y);
    LineOut(cx, cy, lower.x, lower.y);
    LineOut(cx, cy, upper.x, upper.y);
    if (rho <= 1)
        return;
    const QuarterTrees& arcs = quarterTrees();
    // A step below one pixel makes neighbouring rings overlap after truncation, which leaves fewer
    // gaps. The radius stays below rho, so ring points lie inside the picture.
    for (double radius = 1; radius < static_cast<double>(rho); radius += 0.7) {
        for (int q = 0; q < 4; ++q) {
            const Point atAlpha = pointAt(arcs.ends[q], radius);
            const Point atBeta = pointAt(arcs.ends[q + 1], radius);
            RoundOutAng1(arcs.trees[q].empty() ? -1 : 0, arcs.trees[q].data(), atAlpha, atBeta, radius);
        }
    }
}

void GLIF_RadialPlasma::LineOut(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    const std::int64_t mx = (x1 + x2) / 2;
    const std::int64_t my = (y1 + y2) / 2;
    // Ends once the integer midpoint falls on an end in both coordinates: between 5 and 6 the
    // midpoint is 5.
    if ((mx == x1 || mx == x2) && (my == y1 || my == y2))
        return;
    const std::int64_t average = (GetPixelAtX(x1, y1) + GetPixelAtX(x2, y2)) / 2;
    const std::int64_t level = RandOf(average, Distance(x1, y1, mx, my));
    PutPixelAtX(mx, my, level);
    LineOut(x1, y1, mx, my);
    LineOut(mx, my, x2, y2);
}

double GLIF_RadialPlasma::Distance(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    const std::int64_t dy = y1 - y2;
    const std::int64_t dx = x1 - x2;
    return std::sqrt(static_cast<double>(dy * dy + dx * dx));
}

// Roughness 10 and distance 24 give a span of 240 centred by subtracting 120. With level 100, a
// remainder of 200 and a fade-out of 0.5 the result is 100 + 200 - 120 - 12 = 168. The lower limit
// is 1 because 0 in the grid means not set yet.
std::int64_t GLIF_RadialPlasma::RandOf(std::int64_t level, double distance)
{
    const int r = Random::rand();
    // A span below 1 (a roughness the panel never offers) adds nothing random.
    const std::int64_t span = std::max<std::int64_t>(truncToInt64(_roughness * distance), 1);
    const std::int64_t result = level + (r % span) - truncToInt64(_roughness * distance * 0.5)
        - truncToInt64(distance * _fadeOut);
    return std::clamp<std::int64_t>(result, 1, 255);
}

std::int64_t GLIF_RadialPlasma::GetPixelAtX(std::int64_t x, std::int64_t y) const
{
    const std::int64_t index = _iHeight * x + y;
    // A position outside the buffer reads as 0, just like an unset pixel.
    if (index < 0 || index >= _sizeOfBuffer)
        return 0;
    return screen[static_cast<std::size_t>(index)];
}

void GLIF_RadialPlasma::PutPixelAtX(std::int64_t x, std::int64_t y, std::int64_t level)
{
    const std::int64_t index = _iHeight * x + y;
    if (index < 0 || index >= _sizeOfBuffer) {
        qWarning("Buffer out of range (x = %i, y = %i)", static_cast<int>(x), static_cast<int>(y));
        return;
    }
    screen[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(level);
    valueBuffer()[static_cast<std::size_t>(index)] = static_cast<double>(level) / 255;
}

void GLIF_RadialPlasma::RoundOutAng1(int node, const ArcNode* tree, Point atAlpha, Point atBeta, double radius)
{
    if (node < 0)
        return;
    const ArcNode& arc = tree[node];
    const Point atMu = pointAt(arc.middle, radius);
    // A level set by an axis or an earlier ring is kept, but both halves are still visited, since
    // their own pixels may be unset.
    if (GetPixelAtX(atMu.x, atMu.y) == 0) {
        const std::int64_t average =
            truncToInt64(static_cast<double>(GetPixelAtX(atAlpha.x, atAlpha.y) + GetPixelAtX(atBeta.x, atBeta.y)) * 0.5);
        const std::int64_t level = RandOf(average, Distance(atAlpha.x, atAlpha.y, atMu.x, atMu.y));
        PutPixelAtX(atMu.x, atMu.y, level);
    }
    RoundOutAng1(arc.left, tree, atAlpha, atMu, radius);
    RoundOutAng1(arc.right, tree, atMu, atBeta, radius);
}

GLIF_RadialPlasma::Point GLIF_RadialPlasma::pointAt(Direction direction, double radius) const
{
    return {_centreX + FindX(direction, radius), _centreY + FindY(direction, radius)};
}

std::int64_t GLIF_RadialPlasma::FindX(Direction direction, double radius)
{
    // Truncation towards zero treats both sides alike, 2.9 becoming 2 and -2.9 becoming -2, and
    // drops the tiny rounding remainders of directions along the axes.
    return truncToInt64(direction.cosine * radius);
}

std::int64_t GLIF_RadialPlasma::FindY(Direction direction, double radius)
{
    return truncToInt64(direction.sine * radius);
}
