/*
 * Checks how GeneratorInstance keeps one generator object between calls and how it turns a
 * requested size into a picture. The generate() helper seeds Random from the attributes and then
 * asks for a layer, and the tests read current() to see whether the object was kept, replaced or
 * dropped. The random seed and the captured log lines are shared by the whole process, so each run
 * seeds again and each LogCapture starts with an empty list.
 */
#include "GeneratorInstance.h"

#include "foundation/Random.h"

#include <QColor>
#include <gtest/gtest.h>

#include <limits>

namespace {

// Collects the warnings logged while it lives.
class LogCapture {
public:
    LogCapture() { previous = qInstallMessageHandler(&LogCapture::handler); lines().clear(); }
    ~LogCapture() { qInstallMessageHandler(previous); }
    static QStringList& lines()
    {
        // Static because Qt's message handler is a plain function pointer and cannot reach an
        // object; the constructor therefore clears what an earlier capture left.
        static QStringList captured;
        return captured;
    }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message) { lines() << message; }
    QtMessageHandler previous;
};

// Only the seed and the upper colour range vary, so a test can change the colours while everything
// else stays equal.
QVariantMap plasma(unsigned seed, double rangeMax = 0.28)
{
    return {{QStringLiteral("GLIFShapesType"), 2},
            {QStringLiteral("GLIFResolution"), 1},
            {QStringLiteral("GLIFSmoothness"), 5},
            {QStringLiteral("GLIFColorRangeMin"), 0.0},
            {QStringLiteral("GLIFColorRangeMax"), rangeMax},
            {QStringLiteral("GLIFRandomSeed"), seed}};
}

PicturePtr generate(GeneratorInstance& engine, const QString& name, const QVariantMap& attributes, QSizeF size)
{
    // Seeding must come before the layer is made, or the result would depend on earlier runs.
    // Attributes without a seed, such as the empty map, give 0.
    Random::srand(attributes.value(QStringLiteral("GLIFRandomSeed")).toUInt());
    return engine.CIFGenerateLayer(name, attributes, size);
}

const QString plasmaName = QStringLiteral("GLIF_Plasma");

TEST(GeneratorInstanceTest, KeptWhileTheSameClassIsAskedFor)
{
    GeneratorInstance engine;
    EXPECT_EQ(engine.current(), nullptr);
    ASSERT_TRUE(generate(engine, plasmaName, plasma(5), QSizeF(40, 30)));
    // Remembered for comparing identity. Once another class has been asked for, the checks call
    // current() again instead of using this pointer.
    GLIFCoreObject* kept = engine.current();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->className(), plasmaName);

    // Only colours changed: the same instance recolours.
    ASSERT_TRUE(generate(engine, plasmaName, plasma(5, 0.9), QSizeF(40, 30)));
    EXPECT_EQ(engine.current(), kept);
    // False means that the second run could use the result already computed, since only the colour
    // range went from 0.28 to 0.9.
    EXPECT_FALSE(kept->needsUpdateCashe());
    EXPECT_EQ(engine.queryInputKeys(plasmaName)->first(), QStringLiteral("GLIFSmoothness"));
    EXPECT_EQ(engine.current(), kept) << "queries share the kept instance";

    // Another class in between replaces it, so the next plasma run computes again.
    ASSERT_TRUE(generate(engine, QStringLiteral("GLIF_RadialPlasma"), {}, QSizeF(40, 30)));
    EXPECT_EQ(engine.current()->className(), QStringLiteral("GLIF_RadialPlasma"));
    ASSERT_TRUE(generate(engine, plasmaName, plasma(5, 0.9), QSizeF(40, 30)));
    // The attributes equal those of the earlier plasma run, yet the work is done again: the
    // earlier result went with the replaced instance.
    EXPECT_TRUE(engine.current()->needsUpdateCashe());

    // Asking for another generator's attributes replaces it too.
    ASSERT_TRUE(engine.queryAttributes(QStringLiteral("GLIF_RadialPlasma")));
    ASSERT_TRUE(generate(engine, plasmaName, plasma(5, 0.9), QSizeF(40, 30)));
    EXPECT_TRUE(engine.current()->needsUpdateCashe());
}

TEST(GeneratorInstanceTest, UnknownClassLogsAndDropsTheKeptInstance)
{
    GeneratorInstance engine;
    // Puts an instance in place first, so that the null current() below shows it was dropped.
    ASSERT_TRUE(engine.GLIFSmartInstanceFromName(plasmaName));
    LogCapture log;
    EXPECT_EQ(generate(engine, QStringLiteral("GLIF_Nothing"), plasma(1), QSizeF(10, 10)), nullptr);
    EXPECT_EQ(engine.current(), nullptr);
    EXPECT_TRUE(LogCapture::lines().contains(QStringLiteral("can't instantiate class 'GLIF_Nothing'")));
    EXPECT_FALSE(engine.queryInputKeys(QStringLiteral("GLIF_Nothing")));
    EXPECT_FALSE(engine.queryOutputKeys(QStringLiteral("GLIF_Nothing")));
    EXPECT_FALSE(engine.queryAttributes(QStringLiteral("Crop")));
    // A known class without outputs gives a list that is present but empty, unlike the missing
    // result for an unknown class.
    EXPECT_TRUE(engine.queryOutputKeys(plasmaName)->isEmpty());
}

TEST(GeneratorInstanceTest, SizesAreTruncatedOrRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Fractions are cut off before the limits matter: 16000.5 passes as 16000 while 16001 is
    // refused, and 0.9 becomes 0 and is refused. NaN, infinity and 1e30 must be turned away as
    // well, since they have no usable integer value.
    struct Case {
        QSizeF size;
        QSize pixels; // empty: no picture
    } cases[] = {
        {QSizeF(300.9, 200.2), QSize(300, 200)},
        {QSizeF(1.0, 1.99), QSize(1, 1)},
        {QSizeF(16000.5, 2), QSize(16000, 2)},
        {QSizeF(0.9, 10), QSize()},
        {QSizeF(-5, 10), QSize()},
        {QSizeF(16001, 2), QSize()},
        {QSizeF(nan, 10), QSize()},
        {QSizeF(10, infinity), QSize()},
        {QSizeF(1e30, 1e30), QSize()},
    };
    GeneratorInstance engine;
    for (const Case& c : cases) {
        const PicturePtr picture = generate(engine, plasmaName, plasma(3), c.size);
        if (c.pixels.isEmpty()) {
            EXPECT_EQ(picture, nullptr) << c.size.width() << " × " << c.size.height();
            continue;
        }
        ASSERT_NE(picture, nullptr) << c.size.width() << " × " << c.size.height();
        // The picture reports the truncated size, not the one asked for: 300.9 × 200.2 gives 300 ×
        // 200 in both points and pixels.
        EXPECT_EQ(picture->size(), QSizeF(c.pixels));
        EXPECT_EQ(picture->firstBitmapRepresentation()->image().size(), c.pixels);
    }

    // The form that takes a picture works at that picture's size, truncated.
    const Picture canvas(QSizeF(300.7, 200.2));
    // Seeded by hand because generate() only covers the form that takes a size.
    Random::srand(3);
    const PicturePtr fitted = engine.CIFGenerateLayer(plasmaName, plasma(3), canvas);
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->firstBitmapRepresentation()->image().size(), QSize(300, 200));
}

} // namespace
