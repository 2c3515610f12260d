// Pixel tables of the fixed looks and of the compositing math, worked out by hand.
#include "PixelTestSupport.h"

#include "imaging/filters/CompositeMath.h"
#include "imaging/filters/LookMath.h"

#include <optional>

namespace {

using namespace imaging::pixelmath;
using pixeltest::grey;
using pixeltest::lin8;
using pixeltest::Pixel;

// Builds the recipe for one effect and runs a single pixel through the photoEffect kernel. Input
// and result are linear and premultiplied, which is why the recipe test converts the result before
// comparing it. With extrapolate left at false, values outside 0 to 1 are clamped.
Pixel look(PhotoEffect effect, const Pixel& in, bool extrapolate = false)
{
    const PhotoLook l = photoLook(effect);
    return pixeltest::run(in, [&](const CIPixel* i, CIPixel* o, int n) { photoEffect(l, extrapolate, i, o, n); });
}

using pixeltest::encoded;

TEST(LookMathTest, PhotoEffectRecipes)
{
    // The two colours of a row are in different encodings: in is linear, wantEncoded is already
    // sRGB encoded, and both are premultiplied. The noir mid grey row shows it: linear 0.214041
    // goes in and encoded 0.5 is wanted. It stays put because smoothstep and the contrast step
    // both leave 0.5 unchanged.
    struct Case {
        const char* what;
        PhotoEffect effect;
        Pixel in;
        Pixel wantEncoded;
    };
    const Case cases[] = {
        {"chrome keeps black", PhotoEffect::Chrome, grey(0.0f), grey(0.0f)},
        {"chrome keeps white", PhotoEffect::Chrome, grey(1.0f), grey(1.0f)},
        // e = (1, 0, 0): Y 0.2125, sat 1.25 -> (1.196875, -0.053125, -0.053125), con 1.15 -> clamped
        {"chrome saturates red", PhotoEffect::Chrome, {1, 0, 0, 1}, {1, 0, 0, 1}},
        {"fade raises black to 0.10", PhotoEffect::Fade, grey(0.0f), grey(0.10f)},
        {"fade lowers white to 0.95", PhotoEffect::Fade, grey(1.0f), grey(0.95f)},
        {"instant yellows white", PhotoEffect::Instant, grey(1.0f), {1.0f, 0.98f, 0.90f, 1}},
        {"instant warms black", PhotoEffect::Instant, grey(0.0f), {0.08f, 0.06f, 0.04f, 1}},
        {"process cools black", PhotoEffect::Process, grey(0.0f), {0.047f, 0.0785f, 0.126f, 1}},
        {"transfer warms white", PhotoEffect::Transfer, grey(1.0f), {1.0f, 0.97f, 0.88f, 1}},
        // Y(e) of red = 0.2125; con 0.9 -> 0.24125
        {"mono: grey of red, softened", PhotoEffect::Mono, {1, 0, 0, 1}, grey(0.24125f)},
        // smoothstep(0.2125) = 0.116277, con 1.3 -> 0.00116
        {"noir: grey of red, hardened", PhotoEffect::Noir, {1, 0, 0, 1}, grey(0.0011604f)},
        {"noir keeps sRGB mid grey", PhotoEffect::Noir, grey(0.214041f), grey(0.5f)},
        {"tonal keeps greys", PhotoEffect::Tonal, grey(0.3f), encoded(grey(0.3f))},
        {"tonal: grey of red", PhotoEffect::Tonal, {1, 0, 0, 1}, grey(0.2125f)},
        {"looks act on the straight colour", PhotoEffect::Fade, grey(0.0f, 0.5f), {0.05f, 0.05f, 0.05f, 0.5f}},
    };
    for (const Case& c : cases) {
        // Alpha must be divided out before encoding, because the sRGB curve is not linear:
        // encoding a premultiplied value gives a different colour from encoding the straight one.
        SCOPED_TRACE(c.what);
        // Compared as straight sRGB-encoded colours.
        const Pixel got = unpremultiplied(look(c.effect, c.in));
        // The expected value is already encoded, so only its alpha is divided out. For the
        // translucent fade row, 0.05 / 0.5 gives 0.10, the same lifted black as in the opaque row.
        const Pixel want = unpremultiplied(c.wantEncoded);
        EXPECT_TRUE(pixeltest::near(encoded(got), want, 2e-4f));
    }
}

TEST(LookMathTest, ExtrapolationKeepsExtendedValues)
{
    // Tonal of linear 2.0: clamped it is white; extrapolated the luma of enc(2) = 1.3532.
    EXPECT_TRUE(pixeltest::near(look(PhotoEffect::Tonal, grey(2.0f)), grey(1.0f), 1e-4f));
    // The luma weights sum to 1, so a grey keeps its encoded value of 1.3532 and decodes back to
    // linear 2.0. The tolerance is wider than in the clamped case.
    EXPECT_TRUE(pixeltest::near(look(PhotoEffect::Tonal, grey(2.0f), true), grey(2.0f), 1e-3f));
}

TEST(LookMathTest, ThermalAndXRayRamps)
{
    // The ramps take no recipe, so the kernel goes straight to run. Encoding without
    // unpremultiplying is enough here because the pixels passed to these two lambdas are opaque.
    auto thermalOf = [](const Pixel& p) { return encoded(pixeltest::run(p, thermal)); };
    auto xRayOf = [](const Pixel& p) { return encoded(pixeltest::run(p, xRay)); };
    EXPECT_TRUE(pixeltest::near(thermalOf(grey(0.0f)), {0, 0, 0.5f, 1}, 1e-4f)) << "black is dark blue";
    EXPECT_TRUE(pixeltest::near(thermalOf(grey(1.0f)), {1, 1, 0.75f, 1}, 1e-4f)) << "white is pale yellow";
    // Linear 0.214041 encodes to 0.5, so this probes the middle of the ramp, where a lookup on the
    // linear value would land on a different colour.
    EXPECT_TRUE(pixeltest::near(thermalOf(grey(0.214041f)), {0.9f, 0.1f, 0.35f, 1}, 1e-3f))
        << "sRGB mid grey sits on the red-magenta stop";
    EXPECT_TRUE(pixeltest::near(xRayOf(grey(0.0f)), {0.82f, 0.94f, 1, 1}, 1e-4f)) << "black turns bright";
    EXPECT_TRUE(pixeltest::near(xRayOf(grey(1.0f)), {0, 0, 0, 1}, 1e-4f)) << "white turns black";
    // Black maps to a bright colour in this ramp, so a result not multiplied by alpha would leave
    // light in a clear pixel. Zero tolerance demands exact zeros.
    EXPECT_TRUE(pixeltest::near(pixeltest::run(grey(0.0f, 0.0f), xRay), {0, 0, 0, 0}, 0.0f))
        << "transparent stays transparent";
}

// The two pairs of the checks: P1 opaque, P2 translucent (red at 0.5 over blue at 0.6);
// X is a second opaque pair where the clipping branches matter.
const Pixel P1s{0.25f, 0.5f, 0.75f, 1}, P1d{0.6f, 0.4f, 0.2f, 1};
// Premultiplied, so both straight colours are pure. The input alone covers 0.5 * 0.4 = 0.2, the
// background alone 0.6 * 0.5 = 0.3 and both together 0.3, which gives blend modes an alpha of 0.8.
// Multiply blends red and blue to black, leaving (0.2, 0, 0.3); Screen blends them to magenta,
// giving (0.5, 0, 0.6).
const Pixel P2s{0.5f, 0, 0, 0.5f}, P2d{0, 0, 0.6f, 0.6f};
const Pixel Xs{0.8f, 0.9f, 0.5f, 1}, Xd{0.5f, 0.7f, 0.9f, 1};

// The input comes first and the background second. The order matters for the operations that are
// not symmetric, such as Divide, which computes background over input: 0.4 / 0.5 = 0.8 in the
// green of P1.
Pixel compose(CompositeOperation op, const Pixel& s, const Pixel& d)
{
    Pixel out{};
    composite(op, &s, &d, &out, 1);
    return out;
}

TEST(CompositeMathTest, EveryOperationOnTheCheckPairs)
{
    using Op = CompositeOperation;
    struct Case {
        Op op;
        const char* name;
        // An empty optional means the pair is not checked for that operation. X is filled in where
        // P1 shows too little: Color Burn clamps all of P1 to 0, while the red of X gives 1 - (1 -
        // 0.5) / 0.8 = 0.375.
        std::optional<Pixel> p1, p2, x;
    };
    // From Maximum on, the P2 alphas no longer follow the 0.8 of the blend modes. Maximum and
    // Minimum treat alpha like a colour channel, giving 0.6 and 0.5; Multiply Compositing and
    // Source In multiply the alphas to 0.3; Source Atop keeps the background's 0.6; Source Out
    // leaves 0.5 * 0.4 = 0.2.
    const Case cases[] = {
        {Op::Color, "color", Pixel{0.2355f, 0.4855f, 0.7355f, 1}, Pixel{0.31f, 0, 0.3f, 0.8f}, {}},
        {Op::ColorBurn, "color burn", Pixel{0, 0, 0, 1}, {}, Pixel{0.375f, 0.666667f, 0.8f, 1}},
        {Op::ColorDodge, "color dodge", Pixel{0.8f, 0.8f, 0.8f, 1}, {}, {}},
        {Op::Darken, "darken", Pixel{0.25f, 0.4f, 0.2f, 1}, Pixel{0.2f, 0, 0.3f, 0.8f}, {}},
        {Op::Difference, "difference", Pixel{0.35f, 0.1f, 0.55f, 1}, Pixel{0.5f, 0, 0.6f, 0.8f}, {}},
        {Op::Divide, "divide", Pixel{1.0f, 0.8f, 0.266667f, 1}, {}, {}},
        {Op::Exclusion, "exclusion", Pixel{0.55f, 0.5f, 0.65f, 1}, Pixel{0.5f, 0, 0.6f, 0.8f}, {}},
        {Op::HardLight, "hard light", Pixel{0.3f, 0.4f, 0.6f, 1}, Pixel{0.5f, 0, 0.3f, 0.8f}, {}},
        {Op::Hue, "hue", Pixel{0.276f, 0.476f, 0.676f, 1}, Pixel{0.31f, 0, 0.3f, 0.8f}, {}},
        {Op::Lighten, "lighten", Pixel{0.6f, 0.5f, 0.75f, 1}, Pixel{0.5f, 0, 0.6f, 0.8f}, {}},
        {Op::LinearBurn, "linear burn", Pixel{0, 0, 0, 1}, Pixel{0.2f, 0, 0.3f, 0.8f}, Pixel{0.3f, 0.6f, 0.4f, 1}},
        {Op::LinearDodge, "linear dodge", Pixel{0.85f, 0.9f, 0.95f, 1}, Pixel{0.5f, 0, 0.6f, 0.8f}, {}},
        {Op::Luminosity, "luminosity", Pixel{0.6145f, 0.4145f, 0.2145f, 1}, {}, Pixel{0.707563f, 0.853782f, 1.0f, 1}},
        {Op::Multiply, "multiply", Pixel{0.15f, 0.2f, 0.15f, 1}, Pixel{0.2f, 0, 0.3f, 0.8f}, {}},
        {Op::Overlay, "overlay", Pixel{0.4f, 0.4f, 0.3f, 1}, Pixel{0.2f, 0, 0.6f, 0.8f}, {}},
        {Op::PinLight, "pin light", Pixel{0.5f, 0.4f, 0.5f, 1}, Pixel{0.5f, 0, 0.3f, 0.8f}, {}},
        {Op::Saturation, "saturation", Pixel{0.6405f, 0.3905f, 0.1405f, 1}, Pixel{0.2f, 0, 0.6f, 0.8f}, {}},
        {Op::Screen, "screen", Pixel{0.7f, 0.7f, 0.8f, 1}, Pixel{0.5f, 0, 0.6f, 0.8f}, {}},
        {Op::SoftLight, "soft light", Pixel{0.48f, 0.4f, 0.324f, 1}, {}, {}},
        {Op::Subtract, "subtract", Pixel{0.35f, 0, 0, 1}, Pixel{0.2f, 0, 0.6f, 0.8f}, {}},
        {Op::Maximum, "maximum", Pixel{0.6f, 0.5f, 0.75f, 1}, Pixel{0.5f, 0, 0.6f, 0.6f}, {}},
        {Op::Minimum, "minimum", Pixel{0.25f, 0.4f, 0.2f, 1}, Pixel{0, 0, 0, 0.5f}, {}},
        {Op::MultiplyCompositing, "multiply compositing", Pixel{0.15f, 0.2f, 0.15f, 1}, Pixel{0, 0, 0, 0.3f}, {}},
        {Op::SourceAtop, "source atop", Pixel{0.25f, 0.5f, 0.75f, 1}, Pixel{0.3f, 0, 0.3f, 0.6f}, {}},
        {Op::SourceIn, "source in", Pixel{0.25f, 0.5f, 0.75f, 1}, Pixel{0.3f, 0, 0, 0.3f}, {}},
        {Op::SourceOut, "source out", Pixel{0, 0, 0, 0}, Pixel{0.2f, 0, 0, 0.2f}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.p1) {
            EXPECT_TRUE(pixeltest::near(compose(c.op, P1s, P1d), *c.p1, 1e-4f)) << "P1";
        }
        if (c.p2) {
            EXPECT_TRUE(pixeltest::near(compose(c.op, P2s, P2d), *c.p2, 1e-4f)) << "P2";
        }
        if (c.x) {
            // The tolerance also absorbs the rounding of expected values such as 0.666667.
            EXPECT_TRUE(pixeltest::near(compose(c.op, Xs, Xd), *c.x, 1e-4f)) << "X";
        }
    }
}

TEST(CompositeMathTest, LinearLightGreysAndClearAreas)
{
    using Op = CompositeOperation;
    // Both images opaque sRGB mid grey: the 8-bit result shows the blend ran in linear light.
    const Pixel g = grey(imaging::srgbToLinear(0.5f)); // sRGB 0.5, linear 0.2140
    // Blending the encoded values would give other codes. Multiply in linear light is 0.2140
    // squared, about 0.0458, which encodes to 60, whereas 0.5 * 0.5 encoded would be 64. Linear
    // Dodge gives 175 instead of a full 255.
    const std::pair<Op, int> greys[] = {{Op::Multiply, 60},  {Op::Screen, 166},    {Op::Overlay, 85},
                                        {Op::HardLight, 85}, {Op::ColorDodge, 142}, {Op::Exclusion, 157},
                                        {Op::SoftLight, 96}, {Op::Divide, 255},     {Op::ColorBurn, 0},
                                        {Op::LinearDodge, 175}};
    // Red stands for the whole pixel because both inputs are grey. The operation's number is
    // printed to identify a failing row.
    for (const auto& [op, code] : greys)
        EXPECT_EQ(pixeltest::code8(compose(op, g, g).r), code) << int(op);

    // Where the background is clear every blend mode shows the input unchanged and the
    // other way round; Minimum and Source In are clear there.
    const Pixel clear{0, 0, 0, 0};
    // This walks the enum by value, so the blend modes have to stay contiguous from Color to
    // Subtract. Moving an enumerator into or out of that range changes what is tested here.
    for (int op = int(Op::Color); op <= int(Op::Subtract); ++op) {
        SCOPED_TRACE(op);
        EXPECT_TRUE(pixeltest::near(compose(Op(op), P2s, clear), P2s, 1e-6f));
        EXPECT_TRUE(pixeltest::near(compose(Op(op), clear, P2d), P2d, 1e-6f));
    }
    EXPECT_TRUE(pixeltest::near(compose(Op::Minimum, P1s, clear), clear, 0.0f));
    EXPECT_TRUE(pixeltest::near(compose(Op::SourceIn, P1s, clear), clear, 0.0f));
    // Source Atop takes its alpha from the background, so an opaque input still vanishes over a
    // clear one.
    EXPECT_TRUE(pixeltest::near(compose(Op::SourceAtop, P1s, clear), clear, 0.0f));
    // Source Out weights the input by one minus the background's alpha, here 1 - 0, so the input
    // comes through exactly.
    EXPECT_TRUE(pixeltest::near(compose(Op::SourceOut, P1s, clear), P1s, 0.0f));

    // Subtract runs background minus input: white over a colour gives black.
    EXPECT_TRUE(pixeltest::near(compose(Op::Subtract, grey(1.0f), P1d), grey(0.0f), 0.0f));
    // An achromatic input under Color gives the background's Lum as grey.
    EXPECT_TRUE(pixeltest::near(compose(Op::Color, grey(0.5f), P1d), grey(0.438f), 1e-5f));
}

TEST(CompositeMathTest, OutputMayAliasAnInput)
{
    // A local copy, because the shared constant cannot serve as the output.
    Pixel s = P1s;
    // Input and output are the same pixel, so composite has to read all it needs of a pixel before
    // writing any of it. The expected values are the P1 result of Screen in the table, for example
    // 0.25 + 0.6 - 0.15 = 0.7 in red.
    composite(CompositeOperation::Screen, &s, &P1d, &s, 1);
    EXPECT_TRUE(pixeltest::near(s, {0.7f, 0.7f, 0.8f, 1}, 1e-6f));
    Pixel d = P2d;
    // The same rule with the background overwritten. Its alpha scales the input, 0.5 * 0.6 = 0.3
    // in red, and its blue is still needed for 0.6 * (1 - 0.5) = 0.3.
    composite(CompositeOperation::SourceAtop, &P2s, &d, &d, 1);
    EXPECT_TRUE(pixeltest::near(d, {0.3f, 0, 0.3f, 0.6f}, 1e-6f));
}

} // namespace
