// Glass textures (tileable grey height maps that glass filters refract through) and shading
// materials (pictures of a lit sphere, which shading filters read as their light map).
#include "Procedural.h"
#include "ResourceKinds.h"
#include "ResourceOutput.h"

#include <array>

using namespace proc;

namespace {

// A lattice of 64 cells across the tile has cells of 8 pixels, one of 4 cells has cells of 128
// pixels.
constexpr int glassSide = 512;
constexpr float twoPi = 6.2831853f;

// A height field of the tile, from a function of the tile position u, v in [0, 1).
template <typename Height> Field heightField(Height height)
{
    Field field(glassSide, glassSide);
    // Rows run in parallel, so height is called from several threads at once and must not change
    // shared state. Sampling at pixel centres puts the last column one even step before the first
    // column of the next tile.
    forEachRow(glassSide, [&](int y) {
        for (int x = 0; x < glassSide; ++x)
            field.at(x, y) = height((x + 0.5f) / glassSide, (y + 0.5f) / glassSide);
    });
    return field;
}

Field frosted()
{
    // Fine grain on top of broader unevenness. In each call u and v are scaled by the same number
    // that is passed as the period; a mismatch could break the tiling.
    Field f = heightField([](float u, float v) {
        return 0.45f * tiledFbm(u * 48, v * 48, 48, 3, 11) + 0.55f * tiledFbm(u * 12, v * 12, 12, 3, 12);
    });
    // The blur must wrap, since clamping at the edges would leave a visible seam between tiles.
    f.blur(1, true);
    return f;
}

Field hammered()
{
    Field f = heightField([](float u, float v) {
        // Moves the sampling point by up to about a quarter of a cell, which bends the regular
        // cell outlines. The shift tiles as well, so the edges still meet.
        const float wx = 0.25f * tiledFbm(u * 4, v * 4, 4, 2, 21);
        const float wy = 0.25f * tiledFbm(u * 4, v * 4, 4, 2, 22);
        const Cell c = tiledCells(u * 9 + wx, v * 9 + wy, 9, 23);
        // f1 is 0 at a cell's point and grows outwards, so each point is the bottom of a dent that
        // levels off at 0.85 cells.
        const float dimple = smoothstep(0.0f, 0.85f, c.f1);
        return dimple + 0.05f * tiledFbm(u * 64, v * 64, 64, 2, 24);
    });
    f.blur(1, true);
    return f;
}

Field pebbled()
{
    Field f = heightField([](float u, float v) {
        const float wx = 0.18f * tiledFbm(u * 8, v * 8, 8, 2, 31);
        const float wy = 0.18f * tiledFbm(u * 8, v * 8, 8, 2, 32);
        const Cell c = tiledCells(u * 16 + wx, v * 16 + wy, 16, 33);
        // Eight bits of the cell id give each pebble its own height, from 0.75 to 1.
        const float lift = 0.75f + 0.25f * float(c.id & 255u) / 255.0f;
        // f2 - f1 is 0 on the border between two cells and grows inwards, so borders become
        // grooves. The square root steepens the sides: 0.04 becomes 0.2.
        return std::sqrt(smoothstep(0.0f, 0.45f, c.f2 - c.f1)) * lift;
    });
    f.blur(2, true);
    return f;
}

Field rain()
{
    Field f = heightField([](float u, float v) { return 0.08f * tiledFbm(u * 16, v * 16, 16, 3, 41); });
    // One sequence places all the drops, and each takes four numbers in the order x, y, radius,
    // stretch. An extra draw or a changed order would move the drops that follow.
    Random random(42);
    for (int i = 0; i < 260; ++i) {
        const float cx = float(random.range(0, glassSide)), cy = float(random.range(0, glassSide));
        const float r = float(i < 40 ? random.range(9, 20) : random.range(2.5, 9));
        const float stretch = float(random.range(1.0, 1.5)); // drops run a little downwards
        const int reach = int(std::ceil(r * stretch)) + 1;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const float ex = dx / r, ey = dy / (r * stretch);
                const float d2 = ex * ex + ey * ey;
                if (d2 >= 1.0f)
                    continue;
                // Adding the side first keeps the remainder from going negative: a drop at 3
                // reaching 10 to the left lands on 505. A reach is at most 31, so adding it once
                // is enough.
                const int x = (int(cx) + dx + glassSide) % glassSide,
                          y = (int(cy) + dy + glassSide) % glassSide;
                // Each drop is half an ellipsoid. The maximum merges overlapping drops instead of
                // piling them up. Small drops are flatter: radius 5 peaks near 0.15 + 0.85 × 0.5 =
                // 0.575, radius 10 and more near 1.
                f.at(x, y)
                    = std::max(f.at(x, y), 0.15f + 0.85f * std::sqrt(1.0f - d2) * std::min(1.0f, r / 10.0f));
            }
        }
    }
    f.blur(1, true);
    return f;
}

Field reeded()
{
    return heightField([](float u, float v) {
        const float wobble = 0.08f * tiledFbm(u * 2, v * 6, 2, 3, 51);
        // Half a sine wave per unit of phase, made positive below, gives 14 equal ridges across
        // the tile, with sharp grooves where the sine is 0.
        const float s = std::sin(twoPi * (u * 14 + wobble) * 0.5f);
        return std::sqrt(std::abs(s));
    });
}

Field ripple()
{
    struct Source {
        float x, y, wavelength, decay;
    };
    const std::array<Source, 5> sources { { { 0.3f, 0.35f, 0.045f, 0.5f }, { 0.72f, 0.62f, 0.038f, 0.4f },
        { 0.15f, 0.82f, 0.05f, 0.35f }, { 0.82f, 0.18f, 0.042f, 0.3f }, { 0.5f, 0.95f, 0.035f, 0.3f } } };
    return heightField([&](float u, float v) {
        float h = 0.0f;
        for (const Source& s : sources) {
            // Distance on the torus, so that the tile repeats without seams.
            float dx = std::abs(u - s.x), dy = std::abs(v - s.y);
            // The shorter way round: from 0.95 to a source at 0.15 is 0.8 directly but 0.2 across
            // the edge.
            dx = std::min(dx, 1.0f - dx);
            dy = std::min(dy, 1.0f - dy);
            const float d = std::sqrt(dx * dx + dy * dy);
            // The wrapped distance has a crease where the shorter way changes sides, at half a
            // tile. The factor is 0 from 0.34 on, so no ring shows that crease.
            const float fadeOut = 1.0f - smoothstep(0.05f, 0.34f, d); // gone well before half a tile
            h += std::cos(twoPi * d / s.wavelength) * std::exp(-d / s.decay) * fadeOut;
        }
        return h + 0.15f * tiledFbm(u * 8, v * 8, 8, 3, 61);
    });
}

Field crackle()
{
    Field f = heightField([](float u, float v) {
        const float wx = 0.12f * tiledFbm(u * 12, v * 12, 12, 3, 71);
        const float wy = 0.12f * tiledFbm(u * 12, v * 12, 12, 3, 72);
        const Cell c = tiledCells(u * 7 + wx, v * 7 + wy, 7, 73);
        const Cell fine = tiledCells(u * 19 + wx, v * 19 + wy, 19, 74);
        // On a cell border f2 - f1 is 0 and the crack is full; from 0.05 cells of difference on it
        // is gone. The hairlines do the same on a finer grid.
        const float crack = 1.0f - smoothstep(0.0f, 0.05f, c.f2 - c.f1);
        const float hairline = 1.0f - smoothstep(0.0f, 0.03f, fine.f2 - fine.f1);
        const float tilt = float(c.id & 1023u) / 1023.0f;
        // Plates lie between 0.55 and 0.8 by their id, and cracks cut down from there, even below
        // 0, which normalize later brings back into range.
        return 0.55f + 0.25f * tilt - 0.6f * crack - 0.25f * hairline;
    });
    f.blur(1, true);
    return f;
}

Field waves()
{
    return heightField([](float u, float v) {
        const float warp = 0.35f * tiledFbm(u * 3, v * 3, 3, 4, 81);
        // 7, 21 and 2 are whole numbers of waves per tile, so the sines meet at the edges; a
        // fraction would leave a step there.
        return std::sin(twoPi * (v * 7 + warp)) + 0.25f * std::sin(twoPi * (v * 21 + 2.0f * warp + u * 2));
    });
}

Field cathedral()
{
    Field f = heightField([](float u, float v) {
        const float wx = tiledFbm(u * 3, v * 3, 3, 3, 91);
        const float wy = tiledFbm(u * 3 + 0.5f, v * 3, 3, 3, 92);
        // Reading the noise at a place displaced by two other noises pulls its round bumps into
        // streaks and curls.
        const float n = tiledFbm(u * 5 + wx * 0.8f, v * 5 + wy * 0.8f, 5, 4, 93);
        return n + 0.1f * tiledFbm(u * 40, v * 40, 40, 2, 94);
    });
    f.blur(2, true);
    return f;
}

// --- Shading materials ---

constexpr int sphereSide = 256;

// Serves both as a direction and as a colour in linear light, with red, green and blue in x, y and
// z.
struct Vec {
    float x, y, z;
};

inline Vec operator+(Vec a, Vec b)
{
    return { a.x + b.x, a.y + b.y, a.z + b.z };
}
inline Vec operator*(Vec a, float k)
{
    return { a.x * k, a.y * k, a.z * k };
}
// Channel by channel, as an albedo tints light; the scalar product is dot.
inline Vec operator*(Vec a, Vec b)
{
    return { a.x * b.x, a.y * b.y, a.z * b.z };
}
inline float dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec normalized(Vec a)
{
    const float l = std::sqrt(dot(a, a));
    // A zero vector comes back unchanged instead of being divided by 0.
    return l > 0 ? a * (1.0f / l) : a;
}
inline Vec colour(int r, int g, int b)
{
    // sRGB values to linear light.
    auto lin = [](int c) { return std::pow(c / 255.0f, 2.2f); };
    // The power 2.2 approximates the sRGB curve: 128 becomes about 0.22. litSphere applies the
    // inverse power at the end.
    return { lin(r), lin(g), lin(b) };
}
inline Vec mixv(Vec a, Vec b, float t)
{
    return a * (1.0f - t) + b * t;
}

// How a material answers at one point of the sphere (n its normal, y up, z to the viewer).
struct Material {
    // Returns linear colour. It is called from parallel rows, so it must not change anything it
    // captures.
    std::function<Vec(Vec n)> albedo;
    float ambient = 0.18f;
    float diffuse = 0.85f;
    float specular = 0.3f;
    // The exponent of the highlight, larger meaning smaller and sharper: at a cosine of 0.95, 8
    // leaves about 0.66 and 120 about 0.002.
    float shininess = 30.0f;
    // Metals reflect their surroundings tinted by their albedo instead of scattering light.
    bool metal = false;
    float roughness = 0.0f; // softens a metal's reflected horizon
};

// A studio: bright sky above with a soft window, a warm dark floor below.
Vec environment(Vec r, float roughness)
{
    // Half the width of the blend at the horizon, 0.04 for a polished metal and 0.19 at roughness
    // 0.15. The constant keeps the two edges of smoothstep apart, which would otherwise divide by
    // 0.
    const float soft = 0.04f + roughness;
    const float sky = smoothstep(-soft, soft, r.y);
    const Vec skyColour = mixv(colour(200, 214, 232), colour(90, 130, 200), std::clamp(r.y, 0.0f, 1.0f));
    const Vec floorColour = mixv(colour(70, 58, 48), colour(25, 22, 20), std::clamp(-r.y, 0.0f, 1.0f));
    Vec c = mixv(floorColour, skyColour, sky);
    // A window light up and to the left.
    const float window
        = smoothstep(0.82f - roughness, 0.93f, dot(normalized(r), normalized({ -0.5f, 0.6f, 0.62f })));
    // The window is brighter than 1 on purpose of the tint: even after multiplication by a metal's
    // albedo it stays bright, and encode clamps the excess.
    return c + Vec { 1.6f, 1.6f, 1.55f } * window;
}

QImage litSphere(const Material& material)
{
    QImage image(sphereSide, sphereSide, QImage::Format_RGB32);
    const Vec light = normalized({ -0.45f, 0.55f, 0.7f });
    // Halfway between the light and the viewer at +z. Both directions are the same for every
    // pixel, so one vector serves the whole sphere.
    const Vec half = normalized(light + Vec { 0, 0, 1 });
    forEachRow(sphereSide, [&](int y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < sphereSide; ++x) {
            // v points up while rows count down: row 0 gives v = 0.996. Pixel centres keep the
            // picture symmetric about the middle.
            float u = (x + 0.5f) / (sphereSide / 2) - 1.0f, v = 1.0f - (y + 0.5f) / (sphereSide / 2);
            const float r = std::hypot(u, v);
            if (r > 0.999f) { // outside the disc: the rim colour, carried outwards
                u *= 0.999f / r;
                v *= 0.999f / r;
            }
            // Past the rim (never read through the disc) the lighting goes on but not the
            // texture, so the corners do not streak.
            const Vec n { u, v, std::sqrt(std::max(0.0f, 1.0f - u * u - v * v)) };
            const Vec a = material.albedo(r > 0.999f ? Vec { 0, 0, 1 } : n);
            Vec c;
            if (material.metal) {
                // The view direction (0, 0, 1) mirrored about n. The centre reflects the viewer's
                // side, and a normal tilted up by 45 degrees reflects straight up, (0, 1, 0).
                const Vec reflected { 2 * n.z * n.x, 2 * n.z * n.y, 2 * n.z * n.z - 1 };
                // The small constant part keeps reflections of the dark floor from sinking to
                // black.
                c = a * environment(reflected, material.roughness) * 0.9f + a * 0.05f;
            } else {
                const float lambert = std::max(0.0f, dot(n, light));
                c = a * (material.ambient + material.diffuse * lambert);
                // A little light from the floor on the lower rim.
                c = c + a * (0.12f * std::max(0.0f, -n.y));
            }
            // The highlight is added untinted, for metals too. Negative cosines are cut to 0
            // because pow of a negative base with a fractional exponent is not a number.
            const float spec = material.specular * std::pow(std::max(0.0f, dot(n, half)), material.shininess);
            c = c + Vec { spec, spec, spec };
            auto encode = [](float l) {
                return std::clamp(
                    int(std::lround(std::pow(std::clamp(l, 0.0f, 1.0f), 1.0f / 2.2f) * 255)), 0, 255);
            };
            line[x] = qRgb(encode(c.x), encode(c.y), encode(c.z));
        }
    });
    return image;
}

Material sand()
{
    Material m;
    m.albedo = [](Vec n) {
        const float grain = fbm3(n.x * 30, n.y * 30, n.z * 30, 3, 101);
        // The offset keeps the coordinates positive: int() cuts towards zero, so without it the
        // cells around 0 would be twice as wide. A cell is 1/90 of the radius.
        const std::uint32_t speck = hash3(int((n.x + 2) * 90), int((n.y + 2) * 90), int((n.z + 2) * 90), 102);
        Vec c = mixv(colour(214, 186, 140), colour(188, 150, 100), 0.5f + 0.5f * grain);
        // About one cell in 64 becomes a dark speck and another one in 64 a bright one.
        if ((speck & 63u) == 0)
            c = c * 0.55f;
        else if ((speck & 63u) == 1)
            c = c * 1.25f;
        return c;
    };
    m.specular = 0.05f;
    m.shininess = 8;
    return m;
}

Material wood()
{
    Material m;
    m.albedo = [](Vec n) {
        // Grain running up the sphere, wavering, with fine fibres.
        const float warp = fbm3(n.x * 1.5f, n.y * 3.0f, n.z * 1.5f, 4, 111);
        const float t = n.x * 4.0f + n.z * 1.5f + warp * 1.2f;
        // One light and one dark band per unit of t; n.x alone covers 8 units from rim to rim.
        const float band = 0.5f + 0.5f * std::sin(t * 6.2832f);
        const float fibre = 0.12f * fbm3(n.x * 40, n.y * 6, n.z * 40, 2, 112);
        return mixv(
            colour(104, 60, 30), colour(178, 118, 66), std::clamp(band * 0.7f + 0.2f + fibre, 0.0f, 1.0f));
    };
    m.specular = 0.35f;
    m.shininess = 40;
    return m;
}

Material marble()
{
    Material m;
    m.albedo = [](Vec n) {
        const float turbulence = fbm3(n.x * 2.5f, n.y * 2.5f, n.z * 2.5f, 5, 121);
        const float s = std::sin((n.x * 2 + n.y * 3 + n.z) * 2 + turbulence * 2.5f);
        // Veins follow the zeros of the sine, and the fourth power thins them: s = 0 gives 1, but
        // 0.5 only 0.06.
        const float vein = std::pow(1.0f - std::abs(s), 4.0f);
        const float cloud = 0.5f + 0.5f * fbm3(n.x * 5, n.y * 5, n.z * 5, 3, 122);
        const Vec base = mixv(colour(236, 232, 226), colour(212, 208, 204), cloud);
        return mixv(base, colour(120, 122, 132), vein * 0.6f);
    };
    m.specular = 0.7f;
    m.shininess = 90;
    return m;
}

Material jade()
{
    Material m;
    m.albedo = [](Vec n) {
        const float cloud = 0.5f + 0.5f * fbm3(n.x * 3, n.y * 3, n.z * 3, 4, 131);
        // Light seems to pass through the stone: brighter towards the rim.
        const float rim = std::pow(1.0f - n.z, 2.0f);
        // The weights add up to 1, so the blend stays within the two greens. The squared rim term
        // is 0 at the centre, 0.25 at n.z = 0.5 and 1 at the edge.
        return mixv(colour(40, 120, 70), colour(120, 190, 130), cloud * 0.7f + rim * 0.3f);
    };
    m.ambient = 0.3f;
    m.specular = 0.8f;
    m.shininess = 120;
    return m;
}

Material pearl()
{
    Material m;
    m.albedo = [](Vec n) {
        // Colours shift with the angle, as on nacre.
        const float a = n.z;
        // n.z falls from 1 at the centre to 0 at the rim, so the colours form rings: cream in the
        // middle, pale blue at 0.7, pink from 0.2 outwards.
        return mixv(mixv(colour(236, 214, 222), colour(212, 226, 240), smoothstep(0.2f, 0.7f, a)),
            colour(246, 242, 234), smoothstep(0.7f, 1.0f, a));
    };
    m.ambient = 0.25f;
    m.diffuse = 0.7f;
    m.specular = 0.35f;
    m.shininess = 60;
    return m;
}

Material metal(Vec tint, float roughness, float specular)
{
    Material m;
    // The tint is captured by value because the material outlives this call. ambient and diffuse
    // keep their defaults, as litSphere does not read them for metals.
    m.albedo = [tint](Vec) { return tint; };
    m.metal = true;
    m.roughness = roughness;
    m.specular = specular;
    m.shininess = 200;
    return m;
}

} // namespace

void drawGlassTextures(ResourceOutput& out)
{
    struct Texture {
        const char* name;
        Field (*make)();
    };
    const Texture textures[] = {
        { "Frosted", frosted },
        { "Hammered", hammered },
        { "Pebbled", pebbled },
        { "Rain", rain },
        { "Reeded", reeded },
        { "Ripple", ripple },
        { "Crackle", crackle },
        { "Waves", waves },
        { "Cathedral", cathedral },
    };
    const QString group = QStringLiteral("Glass Textures");
    for (const Texture& t : textures) {
        Field field = t.make();
        // Must come before toGrey, which clamps to [0, 1]: waves, for example, swings between
        // about -1.25 and 1.25 and would lose its troughs.
        field.normalize();
        out.png(QStringLiteral("Textures/Glass Textures/%1.png").arg(QLatin1String(t.name)), group,
            toGrey(field));
    }
}

void drawShadingMaterials(ResourceOutput& out)
{
    struct Named {
        const char* name;
        Material material;
    };
    const Named materials[] = {
        { "Sand", sand() },
        { "Wood", wood() },
        { "Marble", marble() },
        { "Jade", jade() },
        { "Pearl", pearl() },
        { "Chrome", metal(colour(236, 238, 242), 0.0f, 0.9f) },
        { "Gold", metal(colour(255, 196, 86), 0.06f, 0.8f) },
        { "Copper", metal(colour(240, 146, 96), 0.15f, 0.5f) },
    };
    const QString group = QStringLiteral("Shading Materials");
    // A picture that cannot be written does not stop the loop; the failure stays recorded in the
    // output.
    for (const Named& m : materials)
        out.png(QStringLiteral("Textures/Shading Materials/%1.png").arg(QLatin1String(m.name)), group,
            litSphere(m.material));
}
