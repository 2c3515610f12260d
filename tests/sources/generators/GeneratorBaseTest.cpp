/*
 * Checks the behaviour generators inherit from their base: reading and pinning attributes,
 * choosing between recomputing and recolouring, refusing sizes, describing inputs and filling the
 * background. A probe generator records what it read and how often it computed, and the tests
 * compare these records and the remembered attributes with expected values. Requests mostly go
 * through GLIFOutputImage; the caching test calls the check, the store and the update one by one
 * instead. Generators keep state between calls, so the caching and size tests make a fresh one per
 * case, while the attribute test relies on the order of its runs.
 */
#include "GLIFGeneratorKinds.h"
#include "GLIFRaster.h"
#include "GLIF_Plasma.h"
#include "GeneratorTestSupport.h"

#include <QColor>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// A cached generator with a declared integer and real input, to watch the base at work.
class ProbeGenerator : public GLIFCachedRasterGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_Probe"); }
    // Neither -1 lies in a declared range or equals a fallback, so a test that still finds one
    // knows that readAttributes did not run.
    std::int64_t count = -1;
    double factor = -1;
    int runs = 0;

protected:
    GLIFInputTable inputs() const override
    {
        // Numbers give minimum, maximum and default; the colour keeps its default, opaque black,
        // in the sixth field. The order of the rows matters, because GLIFQueryInputKeys is
        // expected to list the keys in the same order.
        static const GLIFInput table[] = {
            {"GLIFCount", GLIFInput::Kind::Integer, 2, 40, 10},
            {"GLIFFactor", GLIFInput::Kind::Real, 0.5, 2.0, 1.0},
            {"GLIFUndescribed", GLIFInput::Kind::Real, 0, 0, 0, 0, GLIFInput::Described::No},
            {"GLIFEmpty", GLIFInput::Kind::Real, 0, 0, 0, 0, GLIFInput::Described::Empty},
            {"GLIFColorScheme", GLIFInput::Kind::Integer, 0, 20, 0},
            {"GLIFBackgroundColor", GLIFInput::Kind::Colour, 0, 0, 0, 0xff000000},
        };
        return table;
    }
    void readAttributes(const QVariantMap& attributes) override
    {
        // The fallbacks 7 and 0.75 differ from the declared defaults 10 and 1.0, so a test can
        // tell which of them a missing key yields. Both lie inside the declared ranges, so pinning
        // leaves them as they are.
        count = readInteger(attributes, QStringLiteral("GLIFCount"), 7);
        factor = readDouble(attributes, QStringLiteral("GLIFFactor"), 0.75);
    }
    PicturePtr generate(std::int64_t width, std::int64_t height) override
    {
        ++runs;
        QImage bitmap = GLIFRaster::makeBitmap(width, height);
        return GLIFRaster::pictureOnBackground(bitmap, *this);
    }
};

QVariantMap baseAttributes()
{
    return {
        {QStringLiteral("GLIFCount"), 12},
        {QStringLiteral("GLIFFactor"), 1.5},
        {QStringLiteral("GLIFRandomSeed"), 4711},
        {QStringLiteral("GLIFColorScheme"), 2},
        {QStringLiteral("GLIFSchemeKeyColor"), 0.3},
        {QStringLiteral("GLIFColorRangeMin"), 0.1},
        {QStringLiteral("GLIFColorRangeMax"), 0.6},
        {QStringLiteral("GLIFUseBackgroundColor"), false},
        {QStringLiteral("GLIFBackgroundColor"), QColor(Qt::white)},
    };
}

// Computed values stay valid when just the colouring changes. The seed, the size and the
// generator's own keys invalidate them, and so does a key the generator never declared, such as
// GLIFOther.
TEST(GeneratorBaseTest, ColourKeysRecolourEverythingElseRecomputes)
{
    struct Case {
        const char* what;
        QString key;
        QVariant value; // an invalid value removes the key
        std::int64_t width, height;
        bool recompute;
    };
    const Case cases[] = {
        {"nothing changed", {}, {}, 100, 80, false},
        {"scheme", QStringLiteral("GLIFColorScheme"), 5, 100, 80, false},
        {"key hue", QStringLiteral("GLIFSchemeKeyColor"), 0.9, 100, 80, false},
        {"range start", QStringLiteral("GLIFColorRangeMin"), 0.0, 100, 80, false},
        {"range end removed", QStringLiteral("GLIFColorRangeMax"), {}, 100, 80, false},
        {"background on", QStringLiteral("GLIFUseBackgroundColor"), true, 100, 80, false},
        {"background colour", QStringLiteral("GLIFBackgroundColor"), QColor(Qt::red), 100, 80, false},
        {"a whole real for an integer", QStringLiteral("GLIFCount"), 12.0, 100, 80, false},
        {"seed", QStringLiteral("GLIFRandomSeed"), 4712, 100, 80, true},
        {"own key", QStringLiteral("GLIFFactor"), 1.25, 100, 80, true},
        {"own key removed", QStringLiteral("GLIFCount"), {}, 100, 80, true},
        {"key added", QStringLiteral("GLIFOther"), 1, 100, 80, true},
        {"width", {}, {}, 101, 80, true},
        {"height", {}, {}, 100, 79, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeGenerator generator;
        const QVariantMap first = baseAttributes();
        // Nothing is remembered yet, so the check has to ask for a computation. The next call
        // stores this request as the one that later checks compare with.
        EXPECT_TRUE(generator.GLIFIsChangeAttributes(first, 100, 80)) << "the first run computes";
        generator.GLIFWriteToPreAttr(first, 100, 80);
        QVariantMap next = first;
        if (!c.key.isEmpty()) {
            if (c.value.isValid())
                next.insert(c.key, c.value);
            else
                next.remove(c.key);
        }
        EXPECT_EQ(generator.GLIFIsChangeAttributes(next, c.width, c.height), c.recompute);
        EXPECT_EQ(generator.needsUpdateCashe(), c.recompute);

        // A run keeps the attributes of the last computing run only.
        generator.GLIFUpdateCashe(next, c.width, c.height);
        EXPECT_EQ(generator.preAttr().value(QStringLiteral("GLIFWidth")).toLongLong(), c.width);
        // With the scheme going from 2 to 5 the remembered value stays 2; with the factor going
        // from 1.5 to 1.25 it becomes 1.25. A removed key of the generator's own must leave the
        // memory too, so both sides then give an invalid value. Cases without a key look at
        // GLIFCount instead.
        EXPECT_EQ(generator.preAttr().value(c.key.isEmpty() ? QStringLiteral("GLIFCount") : c.key),
                  (c.recompute ? next : first).value(c.key.isEmpty() ? QStringLiteral("GLIFCount") : c.key));
    }
}

TEST(GeneratorBaseTest, ReadsAndPinsAttributes)
{
    // One generator serves all the runs, because later expectations depend on what earlier runs
    // left in it.
    ProbeGenerator generator;
    const auto run = [&](const QVariantMap& attributes) {
        return generator.GLIFOutputImage(nullptr, 10, 10, attributes);
    };

    run({});
    EXPECT_EQ(generator.count, 7) << "fallback, not the declared default";
    EXPECT_EQ(generator.factor, 0.75);
    EXPECT_EQ(generator.colorRangeMin(), 0.0);
    EXPECT_EQ(generator.colorRangeMax(), 1.0);
    EXPECT_EQ(generator.colorScheme(), 0);

    // 17.9 truncates to 17, which lies within 2 to 40, while 9.0 exceeds the maximum 2.0. The
    // background set here is also what the next run must still find.
    run({{QStringLiteral("GLIFCount"), 17.9}, {QStringLiteral("GLIFFactor"), 9.0},
         {QStringLiteral("GLIFColorScheme"), 3}, {QStringLiteral("GLIFColorRangeMin"), 0.2},
         {QStringLiteral("GLIFUseBackgroundColor"), true}, {QStringLiteral("GLIFBackgroundColor"), QColor(Qt::blue)}});
    EXPECT_EQ(generator.count, 17) << "integers truncate toward zero";
    EXPECT_EQ(generator.factor, 2.0) << "pinned to the declared maximum";
    EXPECT_EQ(generator.colorScheme(), 3);
    EXPECT_EQ(generator.colorRangeMin(), 0.2);

    // Absent shared keys: the scheme and background stay, the hue range is whole again;
    // values of the wrong kind count as absent.
    run({{QStringLiteral("GLIFCount"), -5}, {QStringLiteral("GLIFFactor"), QStringLiteral("abc")},
         {QStringLiteral("GLIFColorScheme"), 99}, {QStringLiteral("GLIFBackgroundColor"), 3}});
    EXPECT_EQ(generator.count, 2) << "pinned to the declared minimum";
    EXPECT_EQ(generator.factor, 0.75);
    EXPECT_EQ(generator.colorScheme(), 20);
    EXPECT_EQ(generator.colorRangeMin(), 0.0);
    EXPECT_TRUE(generator.usesBackColor());
    EXPECT_EQ(generator.backColor(), QColor(Qt::blue));

    // Range comparisons with a NaN are false, so simple pinning could let it through; it has to
    // lead to the fallback as a missing key does.
    run({{QStringLiteral("GLIFFactor"), std::nan("")}});
    EXPECT_EQ(generator.factor, 0.75) << "a NaN is no number";
}

// The cases sit on the limits and just past them: 1 and 16000 are accepted, 0 and 16001 refused,
// for either side. A refusal has to come before the attributes are remembered and before anything
// is computed.
TEST(GeneratorBaseTest, SizesOutsideOneTo16000GiveNoPicture)
{
    struct Case {
        std::int64_t width, height;
        bool picture;
    } cases[] = {{1, 1, true}, {16000, 1, true}, {0, 10, false}, {10, 0, false}, {-3, 10, false},
                 {16001, 1, false}, {1, 16001, false}};
    for (const Case& c : cases) {
        // A shared generator would carry the run count and remembered attributes of an accepted
        // size into the checks for a refused one.
        ProbeGenerator generator;
        const PicturePtr picture = generator.GLIFOutputImage(nullptr, c.width, c.height, baseAttributes());
        EXPECT_EQ(picture != nullptr, c.picture) << c.width << " × " << c.height;
        if (c.picture) {
            EXPECT_EQ(bitmapOf(picture).size(), QSize(int(c.width), int(c.height)));
        } else {
            EXPECT_EQ(generator.runs, 0);
            EXPECT_TRUE(generator.preAttr().isEmpty()) << "a refused run changes nothing";
        }
    }
}

TEST(GeneratorBaseTest, QueriesAndDescriptions)
{
    GLIFCoreObject base;
    EXPECT_TRUE(base.GLIFQueryInputKeys().isEmpty());
    EXPECT_TRUE(base.GLIFQueryAttributes().isEmpty());
    EXPECT_TRUE(base.GLIFQueryOutputKeys().isEmpty());
    EXPECT_EQ(base.GLIFOutputImage(nullptr, 10, 10, {}), nullptr);
    // 300 × 200 is 60000 points, so the expected size is 8 for each point.
    EXPECT_EQ(base.GLIFQueryPrefetchBufferSizeForSize(QSizeF(300, 200)), 480000u);

    ProbeGenerator probe;
    EXPECT_EQ(probe.GLIFQueryInputKeys(),
              QStringList({"GLIFCount", "GLIFFactor", "GLIFUndescribed", "GLIFEmpty", "GLIFColorScheme",
                           "GLIFBackgroundColor"}));
    EXPECT_TRUE(probe.GLIFQueryOutputKeys().isEmpty());
    const QVariantMap description = probe.GLIFQueryAttributes();
    // An undescribed input is still listed among the keys above; it is missing from the
    // descriptions alone.
    EXPECT_FALSE(description.contains(QStringLiteral("GLIFUndescribed")));
    EXPECT_TRUE(description.value(QStringLiteral("GLIFEmpty")).toMap().isEmpty());
    const QVariantMap count = description.value(QStringLiteral("GLIFCount")).toMap();
    EXPECT_EQ(count.value(QStringLiteral("GLIFMinValue")).typeId(), QMetaType::Int);
    EXPECT_EQ(count.value(QStringLiteral("GLIFMaxValue")).toInt(), 40);
    EXPECT_EQ(count.value(QStringLiteral("GLIFDefValue")).toInt(), 10);
    const QVariantMap factor = description.value(QStringLiteral("GLIFFactor")).toMap();
    EXPECT_EQ(factor.value(QStringLiteral("GLIFMinValue")).typeId(), QMetaType::Double);
    const QVariantMap background = description.value(QStringLiteral("GLIFBackgroundColor")).toMap();
    EXPECT_EQ(background.keys(), QStringList({"GLIFDefValue"}));
    EXPECT_EQ(background.value(QStringLiteral("GLIFDefValue")).value<QColor>(), QColor(Qt::black));
}

TEST(GeneratorBaseTest, BackgroundFillsUnderTheBitmap)
{
    ProbeGenerator generator;
    QVariantMap attributes = baseAttributes();
    // The probe draws nothing on its bitmap, so without a background the pixel stays transparent.
    // The second run differs in the background keys alone, so its colour can come from nowhere
    // else.
    EXPECT_EQ(runGenerator(generator, 4, 3, attributes, 1).pixelColor(2, 1).alpha(), 0);
    attributes.insert(QStringLiteral("GLIFUseBackgroundColor"), true);
    attributes.insert(QStringLiteral("GLIFBackgroundColor"), QColor(10, 200, 30));
    EXPECT_EQ(runGenerator(generator, 4, 3, attributes, 1).pixelColor(2, 1), QColor(10, 200, 30));
}

TEST(GeneratorBaseTest, NoValueMarkerReadsAsAboutThirtyTwoAndAHalf)
{
    const double marker = GLIFRaster::noValueMarker();
    std::uint64_t bits;
    std::memcpy(&bits, &marker, sizeof bits);
    EXPECT_EQ(bits, 0x4040404040404040u);
    // The exponent field 0x404 is 1028, and less the bias of 1023 it gives 2^5 = 32. The repeating
    // hexadecimal fraction is about 4/255, so the value is 32 × (1 + 4/255), about 32.50196.
    EXPECT_NEAR(marker, 32.50196078431372, 1e-12);
}

} // namespace
