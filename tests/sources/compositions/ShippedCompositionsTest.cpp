// The compositions the program ships: one for every identifier of the catalogue's title
// table, each loading, titled by its name, and changing the picture.
#include "compositions/QCCompositionConstants.h"
#include "compositions/QCCompositionRepository.h"
#include "compositions/QCRenderer.h"

#include "OwnFilters.h"
#include "foundation/ResourceLocator.h"
#include "imaging/CIFilter.h"

#include "CompositionTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <utility>

using compositiontest::largestDifference;
using compositiontest::render;
using compositiontest::testPicture;

namespace {

// Identifier and displayed title. The pairs are written out because one can't be derived from the
// other: "/popart" is shown as "Pop Art" and "/xray" as "X-Ray". The table's length is also the
// expected number of image filters, so a newly shipped composition needs a row here.
const std::pair<const char*, const char*> kTitles[] = {
    {"/ascii art", "ASCII Art"},         {"/image resizer", "Image Resizer"},
    {"/blackandwhite", "Black and White"}, {"/kaleidescope", "Kaleidoscope"},
    {"/blue print", "Blue Print"},       {"/line overlay", "Line Overlay"},
    {"/blur", "Blur"},                   {"/line screen", "Line Screen"},
    {"/bulge", "Bulge"},                 {"/mirror", "Mirror"},
    {"/city lights", "City Lights"},     {"/monochrome", "Monochrome"},
    {"/color controls", "Color Controls"}, {"/motion blur", "Motion Blur"},
    {"/colorpencil", "Color Pencil"},    {"/neon", "Neon"},
    {"/comicbook", "Comic Book"},        {"/pinch", "Pinch"},
    {"/compound eye", "Compound Eye"},   {"/pixellate", "Pixellate"},
    {"/concert", "Concert"},             {"/pointillize", "Pointillize"},
    {"/crystallize", "Crystallize"},     {"/popart", "Pop Art"},
    {"/dent", "Dent"},                   {"/sharpen", "Sharpen"},
    {"/dot screen", "Dot Screen"},       {"/squeeze", "Squeeze"},
    {"/exposure adjust", "Exposure Adjust"}, {"/stretch", "Stretch"},
    {"/film stock", "Film Stock"},       {"/thermalcamera", "Thermal Camera"},
    {"/fisheye", "Fish Eye"},            {"/tracer", "Tracer"},
    {"/flip-flop", "Flip-Flop"},         {"/twirl", "Twirl"},
    {"/gamma adjust", "Gamma Adjust"},   {"/xray", "X-Ray"},
    {"/glow", "Glow"},                   {"/zoom blur", "Zoom Blur"},
};

// Effects that work about a centre publish the point ports.
const char* const kCentred[] = {"/bulge", "/dent", "/pinch", "/twirl", "/zoom blur", "/fisheye", "/squeeze",
                                "/stretch", "/kaleidescope", "/crystallize", "/pixellate", "/pointillize",
                                "/dot screen", "/line screen", "/compound eye", "/concert"};

// Used for the test picture, the renderer and the final image alike, so results can be compared
// pixel by pixel without scaling.
constexpr int kWidth = 96, kHeight = 64;

// Loads the compositions once for the whole suite. The tests share that repository and build their
// own renderers, so values set in one test don't reach another.
class ShippedCompositions : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The program's own filters go in before the compositions are loaded, since compositions
        // refer to them by name.
        OwnFilters::registerCompositionFilters();
        repository = new QCCompositionRepository(
            {QDir(ResourceLocator::resourcesPath()).filePath(QStringLiteral("Compositions"))});
    }
    static void TearDownTestSuite()
    {
        delete repository;
        repository = nullptr;
    }

    // The result can be null for an identifier that is not found, so callers assert it before use.
    static QCCompositionPtr shipped(const char* id)
    {
        return repository->compositionWithIdentifier(QString::fromUtf8(id));
    }

    // The composition at its defaults over the picture, rendered.
    static QImage renderAtDefaults(const QCCompositionPtr& composition, const CIImagePtr& picture)
    {
        const auto renderer = QCRenderer::initOffScreenWithSize(QSizeF(kWidth, kHeight), composition);
        EXPECT_TRUE(renderer);
        // A function that returns a value can't use the fatal assertions, so failures are noted
        // and an empty image is returned. The caller's isNull check then stops the test.
        if (!renderer)
            return {};
        // The order matters: the input is set, then a frame is rendered, and only after that is
        // the snapshot read.
        EXPECT_TRUE(renderer->setValue(QVariant::fromValue(picture), QCCompositionInputImageKey));
        EXPECT_TRUE(renderer->renderAtTime(10.0));
        if (!renderer->snapshotImage())
            return {};
        EXPECT_EQ(renderer->snapshotImage()->extent(), QRectF(0, 0, kWidth, kHeight));
        return render(renderer->snapshotImage(), kWidth, kHeight);
    }

    static inline QCCompositionRepository* repository = nullptr;
};

} // namespace

TEST_F(ShippedCompositions, EveryTitleHasItsCompositionAndNothingIsRefused)
{
    // Any load message fails the test, and the messages are printed so the refused composition can
    // be found.
    EXPECT_TRUE(repository->loadMessages().isEmpty()) << repository->loadMessages().join('\n').toStdString();
    const QList<QCCompositionPtr> all = repository->compositionsWithProtocols({QCCompositionProtocolImageFilter});
    // An equal count, together with finding each identifier below, shows that nothing is missing
    // and that no composition lacks a row in the table.
    EXPECT_EQ(all.size(), qsizetype(std::size(kTitles)));
    for (const auto& [id, title] : kTitles) {
        const QCCompositionPtr c = shipped(id);
        ASSERT_TRUE(c) << id;
        EXPECT_EQ(c->attributes().value(QCCompositionAttributeNameKey).toString(), QString::fromUtf8(title)) << id;
        EXPECT_FALSE(c->attributes().value(QCCompositionAttributeCategoryKey).toString().isEmpty()) << id;
        EXPECT_TRUE(c->inputKeys().contains(QCCompositionInputImageKey)) << id;
    }
    for (const char* id : kCentred) {
        const QCCompositionPtr c = shipped(id);
        ASSERT_TRUE(c) << id;
        // Both coordinates are required, as a centre with one of them could not be placed.
        EXPECT_TRUE(c->inputKeys().contains(QCCompositionInputXKey) && c->inputKeys().contains(QCCompositionInputYKey))
            << id;
    }
}

TEST_F(ShippedCompositions, TheProcessWideRepositoryHoldsTheShippedOnes)
{
    QCCompositionRepository* shared = QCCompositionRepository::sharedCompositionRepository();
    ASSERT_TRUE(shared);
    // A second call must give the same object, not load another repository.
    EXPECT_EQ(shared, QCCompositionRepository::sharedCompositionRepository());
    for (const auto& [id, title] : kTitles)
        EXPECT_TRUE(shared->compositionWithIdentifier(QString::fromUtf8(id))) << id;
}

TEST_F(ShippedCompositions, PublishedInputsAreTunable)
{
    for (const auto& [id, title] : kTitles) {
        const QCCompositionPtr c = shipped(id);
        ASSERT_TRUE(c) << id;
        // The input image is itself one of the keys, so more than one key means there is at least
        // one setting besides the picture.
        EXPECT_GT(c->inputKeys().size(), 1) << id << " publishes something to tune";
        for (const QString& key : c->inputKeys()) {
            const QVariantMap port = c->attributesForInputKey(key);
            const QString type = port.value(QCPortAttributeTypeKey).toString();
            // Ports of other types, such as the image, have no range to check.
            if (type != QCPortTypeNumber && type != QCPortTypeIndex)
                continue;
            ASSERT_TRUE(port.contains(QCPortAttributeMinimumValueKey) && port.contains(QCPortAttributeMaximumValueKey))
                << id << " " << key.toStdString();
            const double value = port.value(QCPortAttributeDefaultValueKey).toDouble();
            // The default has to lie within the limits, ends included.
            EXPECT_LE(port.value(QCPortAttributeMinimumValueKey).toDouble(), value) << id << " " << key.toStdString();
            EXPECT_LE(value, port.value(QCPortAttributeMaximumValueKey).toDouble()) << id << " " << key.toStdString();
            if (type == QCPortTypeIndex) {
                const qsizetype items = port.value(QCPortAttributeMenuItemsKey).toStringList().size();
                // Indexes start at 0, so a menu of two items must have a maximum of 1. A larger
                // maximum would allow an index with no item, a smaller one would leave an item out
                // of reach.
                EXPECT_EQ(port.value(QCPortAttributeMaximumValueKey).toDouble(), double(items - 1))
                    << id << " offers one index per menu item";
            }
        }
    }
}

TEST_F(ShippedCompositions, EveryCompositionChangesThePicture)
{
    const CIImagePtr picture = testPicture(kWidth, kHeight);
    // The untouched picture goes through the same render helper as the results, so a difference
    // comes from the composition and not from the conversion.
    const QImage original = render(picture, kWidth, kHeight);
    for (const auto& [id, title] : kTitles) {
        const QCCompositionPtr c = shipped(id);
        ASSERT_TRUE(c) << id;
        const QImage out = renderAtDefaults(c, picture);
        ASSERT_FALSE(out.isNull()) << id;
        // A largest difference of 8 or less counts as unchanged, so rounding in the rendering
        // can't pass for an effect.
        EXPECT_GT(largestDifference(out, original), 8) << id << " leaves the picture as it was";
    }
}

TEST_F(ShippedCompositions, BlurIsTheEnginesGaussianBlur)
{
    const QCCompositionPtr blur = shipped("/blur");
    ASSERT_TRUE(blur);
    const CIImagePtr picture = testPicture(kWidth, kHeight);
    // The published default is read from the composition, so the test follows it if it changes. 3
    // and 25 add a small and a large blur.
    for (const double radius : {blur->attributesForInputKey(QStringLiteral("inputRadius"))
                                    .value(QCPortAttributeDefaultValueKey)
                                    .toDouble(),
                                3.0, 25.0}) {
        const auto renderer = QCRenderer::initOffScreenWithSize(QSizeF(kWidth, kHeight), blur);
        ASSERT_TRUE(renderer);
        renderer->setValue(QVariant::fromValue(picture), QCCompositionInputImageKey);
        // The value must be accepted. Otherwise the composition would blur at its default radius
        // while the engine used another.
        ASSERT_TRUE(renderer->setValue(radius, QStringLiteral("inputRadius")));
        ASSERT_TRUE(renderer->renderAtTime(10.0));
        auto engine = CIFilter::filterWithName(QStringLiteral("CIGaussianBlur"));
        // Defaults come before the explicit values, which they would otherwise replace.
        engine->setDefaults();
        engine->setValue(QStringLiteral("inputImage"), QVariant::fromValue(picture));
        engine->setValue(QStringLiteral("inputRadius"), radius);
        // A difference of 1 is allowed for rounding between the two paths.
        EXPECT_LE(largestDifference(render(renderer->snapshotImage(), kWidth, kHeight),
                                    render(engine->outputImage(), kWidth, kHeight)),
                  1)
            << "radius " << radius;
    }
}

TEST_F(ShippedCompositions, MenusChooseTheirVariant)
{
    const CIImagePtr picture = testPicture(kWidth, kHeight);
    for (const char* id : {"/flip-flop", "/mirror"}) {
        const QCCompositionPtr c = shipped(id);
        ASSERT_TRUE(c);
        // Takes the last published key as the menu, so an input added after it in either
        // composition would make this test set the wrong one.
        const QString key = c->inputKeys().last();
        QList<QImage> variants;
        // Indexes 0 and 1 are each rendered by a new renderer, so the second image owes nothing to
        // the first setting.
        for (int index = 0; index < 2; ++index) {
            const auto renderer = QCRenderer::initOffScreenWithSize(QSizeF(kWidth, kHeight), c);
            renderer->setValue(QVariant::fromValue(picture), QCCompositionInputImageKey);
            ASSERT_TRUE(renderer->setValue(index, key));
            ASSERT_TRUE(renderer->renderAtTime(10.0));
            variants << render(renderer->snapshotImage(), kWidth, kHeight);
        }
        // Compares the variants with each other, not with the original, because a menu that is
        // ignored would still change the picture.
        EXPECT_GT(largestDifference(variants[0], variants[1]), 8) << id;
    }
}

// A distortion pulls parts of the picture from beyond its edges; they continue the edge
// instead of leaving see-through holes, at both ends of the strength the panel offers.
TEST_F(ShippedCompositions, DistortionsLeaveNoHolesAtTheirStrongest)
{
    const CIImagePtr picture = testPicture(kWidth, kHeight);
    for (const char* id : {"/bulge", "/dent", "/pinch", "/twirl", "/squeeze", "/stretch", "/fisheye"}) {
        const QCCompositionPtr c = shipped(id);
        ASSERT_TRUE(c) << id;
        // The strength is inputScale where the composition publishes it, and inputAngle otherwise.
        const QString strength = c->inputKeys().contains(QStringLiteral("inputScale")) ? QStringLiteral("inputScale")
                                                                                       : QStringLiteral("inputAngle");
        const QVariantMap port = c->attributesForInputKey(strength);
        // Both ends are tried because the limits can distort in opposite directions, and each may
        // reach past a different part of the edge.
        for (const QString& end : {QCPortAttributeMinimumValueKey, QCPortAttributeMaximumValueKey}) {
            const auto renderer = QCRenderer::initOffScreenWithSize(QSizeF(kWidth, kHeight), c);
            ASSERT_TRUE(renderer) << id;
            renderer->setValue(QVariant::fromValue(picture), QCCompositionInputImageKey);
            // A refused value would leave the default strength in place, and the test would then
            // miss the extreme it is meant to reach.
            ASSERT_TRUE(renderer->setValue(port.value(end), strength)) << id;
            ASSERT_TRUE(renderer->renderAtTime(10.0));
            const QImage out = render(renderer->snapshotImage(), kWidth, kHeight);
            int holes = 0;
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x)
                    holes += qAlpha(out.pixel(x, y)) < 255;
            EXPECT_EQ(holes, 0) << id << " at " << port.value(end).toDouble();
        }
    }
}
