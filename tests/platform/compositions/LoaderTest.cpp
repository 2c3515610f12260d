// The loader: what a composition file yields, and every kind of file it refuses.
#include "compositions/QCComposition.h"
#include "compositions/QCCompositionConstants.h"

#include "CompositionTestSupport.h"
#include "LogCapture.h"

#include <QColor>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using compositiontest::composition;

namespace {

// The node is named n and reads the port inputRadius, so a composition using it has to declare
// that port as well. Otherwise the loader refuses it for a missing input.
const QString kBlurNode = QStringLiteral(
    R"({"id":"n","filter":"CIGaussianBlur","set":{"inputImage":"$_protocolInput_Image","inputRadius":"$inputRadius"}})");
// The matching port for a blur radius. Its default of 4 lies inside 0 to 50, as the loader
// demands.
const QString kRadiusInput = QStringLiteral(R"({"key":"inputRadius","type":"number","min":0,"max":50,"default":4})");

// A chain of count colour inversions, node i reading node i - 1.
QString inversionChain(int count)
{
    QStringList nodes;
    // Node 0 has no predecessor and reads the picture port. A count of 3 gives n0 reading the
    // picture, n1 reading n0 and n2 reading n1, so the last node is n(count - 1) and callers name
    // that one as the output.
    for (int i = 0; i < count; ++i)
        nodes << QStringLiteral(R"({"id":"n%1","filter":"CIColorInvert","set":{"inputImage":"%2"}})")
                     .arg(i)
                     .arg(i == 0 ? QStringLiteral("$_protocolInput_Image") : QStringLiteral("#n%1").arg(i - 1));
    return nodes.join(QLatin1Char(','));
}

} // namespace

// Loads one port of each type beside the picture port and checks what the composition reports
// about them. The identifier, name, category, protocol and picture port expected here do not
// appear in the arguments: the composition() helper writes them into the JSON.
TEST(CompositionLoader, ReadsIdentifierAttributesAndPortsInFileOrder)
{
    const QByteArray json = composition(
        QStringLiteral(R"({"key":"inputRadius","type":"number","name":"Radius","min":0,"max":50,"default":4},
            {"key":"inputMode","type":"index","name":"Mode","default":1,"menu":["Soft","-","Hard"]},
            {"key":"inputOn","type":"boolean","default":true},
            {"key":"inputTint","type":"color","default":[1,0.5,0]})"),
        kBlurNode);
    // The string starts out filled, so finding it empty afterwards proves that a successful load
    // clears an old message.
    QString error = QStringLiteral("stale");
    const QCCompositionPtr c = QCComposition::compositionWithData(json, QStringLiteral("mem.lmcomp.json"), &error);
    ASSERT_TRUE(c) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(c->identifier(), QStringLiteral("/test"));
    EXPECT_EQ(c->attributes().value(QCCompositionAttributeNameKey), QStringLiteral("Test"));
    EXPECT_EQ(c->attributes().value(QCCompositionAttributeCategoryKey), QStringLiteral("Utility"));
    EXPECT_EQ(c->protocols(), QStringList{QCCompositionProtocolImageFilter});
    // The helper's picture port comes first, and the others follow in the order the JSON lists
    // them rather than sorted by key.
    EXPECT_EQ(c->inputKeys(), (QStringList{QCCompositionInputImageKey, QStringLiteral("inputRadius"),
                                           QStringLiteral("inputMode"), QStringLiteral("inputOn"),
                                           QStringLiteral("inputTint")}));

    const QVariantMap radius = c->attributesForInputKey(QStringLiteral("inputRadius"));
    EXPECT_EQ(radius.value(QCPortAttributeTypeKey), QCPortTypeNumber);
    EXPECT_EQ(radius.value(QCPortAttributeNameKey), QStringLiteral("Radius"));
    EXPECT_EQ(radius.value(QCPortAttributeMinimumValueKey).toDouble(), 0.0);
    EXPECT_EQ(radius.value(QCPortAttributeMaximumValueKey).toDouble(), 50.0);
    // The file says 4 without a decimal point. The check on the stored type makes sure that a
    // number port's default still arrives as a double.
    EXPECT_EQ(radius.value(QCPortAttributeDefaultValueKey).typeId(), QMetaType::Double);
    const QVariantMap mode = c->attributesForInputKey(QStringLiteral("inputMode"));
    EXPECT_EQ(mode.value(QCPortAttributeTypeKey), QCPortTypeIndex);
    EXPECT_EQ(mode.value(QCPortAttributeDefaultValueKey), QVariant(1));
    // The "-" entry stays in the list and takes up an index, so Hard is item 2. Dropping it would
    // shift each later choice.
    EXPECT_EQ(mode.value(QCPortAttributeMenuItemsKey).toStringList(),
              (QStringList{QStringLiteral("Soft"), QStringLiteral("-"), QStringLiteral("Hard")}));
    EXPECT_EQ(c->attributesForInputKey(QStringLiteral("inputOn")).value(QCPortAttributeDefaultValueKey), QVariant(true));
    // The file gives three components for this colour. The expected value has full alpha, so a
    // missing fourth component has to mean opaque.
    EXPECT_EQ(c->attributesForInputKey(QStringLiteral("inputTint")).value(QCPortAttributeDefaultValueKey).value<QColor>(),
              QColor::fromRgbF(1, 0.5f, 0));
    const QVariantMap image = c->attributesForInputKey(QCCompositionInputImageKey);
    EXPECT_EQ(image.value(QCPortAttributeTypeKey), QCPortTypeImage);
    // A picture port has no default, and the attribute is absent altogether rather than present
    // with an empty value.
    EXPECT_FALSE(image.contains(QCPortAttributeDefaultValueKey));
    // Asking about a key that the composition does not have yields an empty map, not an error.
    EXPECT_TRUE(c->attributesForInputKey(QStringLiteral("inputNothing")).isEmpty());
}

// The JSON is written out by hand because the composition() helper adds a name and a category. It
// also leaves out the protocols, the inputs and the node's settings, so the test shows that a file
// loads without them too.
TEST(CompositionLoader, FileWithoutNameOrCategoryHasNeitherAttribute)
{
    const QByteArray json = QByteArrayLiteral(
        R"({"format":1,"id":"/bare","nodes":[{"id":"n","filter":"CIColorInvert"}],"output":"n"})");
    const QCCompositionPtr c = QCComposition::compositionWithData(json, QStringLiteral("bare"));
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->attributes().isEmpty());
    EXPECT_TRUE(c->protocols().isEmpty());
}

// One row of the refusal table: a file with a defect and the words its message has to contain.
struct Refusal {
    // Also becomes the test's name, with each character other than a letter or digit turned into
    // an underscore, so two rows must not become equal that way.
    const char* kind;
    QByteArray json;
    const char* reason; // a fragment of the message
};

class CompositionRefusal : public testing::TestWithParam<Refusal> {};

// Checks three things for each row: no composition comes back, the message opens with the name
// passed in and goes on to the reason, and the log holds that same message.
TEST_P(CompositionRefusal, IsRefusedWithTheFileAndTheReason)
{
    const Refusal& row = GetParam();
    // The capture has to exist before the load, since the refusal is logged while the loader runs.
    LogCapture log;
    QString error;
    EXPECT_FALSE(QCComposition::compositionWithData(row.json, QStringLiteral("bad.lmcomp.json"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("bad.lmcomp.json: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(row.reason))) << error.toStdString();
    EXPECT_TRUE(log.contains(error)) << "the refusal is also logged";
}

// Most rows break one rule in an otherwise small valid file, so the reason found is the one meant.
// The oversized row is one byte over the limit and holds just spaces, so its message shows that
// size is judged before parsing. In the cycle row a and b read each other while the output n
// stands outside the loop. Rows that give composition() no output name rely on n, which is why
// their nodes are called n.
INSTANTIATE_TEST_SUITE_P(
    Table, CompositionRefusal,
    testing::Values(
        Refusal{"over 1 MB", QByteArray(QCComposition::kMaxFileSize + 1, ' '), "larger than 1 MB"},
        Refusal{"unparsable", QByteArrayLiteral(R"({"format":1,"id":)"), "not valid JSON"},
        Refusal{"not an object", QByteArrayLiteral("[1,2]"), "not a JSON object"},
        Refusal{"no format", QByteArrayLiteral(R"({"id":"/x","nodes":[],"output":"n"})"), "\"format\""},
        Refusal{"unknown filter",
                composition({}, QStringLiteral(R"({"id":"n","filter":"CINoSuchFilter"})")), "unknown filter \"CINoSuchFilter\""},
        Refusal{"unknown top-level key",
                composition({}, QStringLiteral(R"({"id":"n","filter":"CIColorInvert"})")).replace("\"format\"", "\"script\":\"x\",\"format\""),
                "unknown key \"script\""},
        Refusal{"unknown node key",
                composition({}, QStringLiteral(R"({"id":"n","filter":"CIColorInvert","code":"rm"})")), "unknown key \"code\""},
        Refusal{"unknown port key",
                composition(QStringLiteral(R"({"key":"k","type":"number","path":"/etc"})"),
                            QStringLiteral(R"({"id":"n","filter":"CIColorInvert"})")),
                "unknown key \"path\""},
        Refusal{"unknown filter input",
                composition({}, QStringLiteral(R"({"id":"n","filter":"CIColorInvert","set":{"inputRadius":3}})")),
                "unknown key \"inputRadius\""},
        Refusal{"unknown port type",
                composition(QStringLiteral(R"({"key":"k","type":"string"})"), QStringLiteral(R"({"id":"n","filter":"CIColorInvert"})")),
                "unknown type \"string\""},
        Refusal{"text for a number",
                composition({}, QStringLiteral(R"({"id":"n","filter":"CIGaussianBlur","set":{"inputRadius":"wide"}})")),
                "wrong type"},
        Refusal{"number for a picture",
                composition({}, QStringLiteral(R"({"id":"n","filter":"CIGaussianBlur","set":{"inputImage":3}})")), "wrong type"},
        Refusal{"colour port for a number",
                composition(QStringLiteral(R"({"key":"c","type":"color"})"),
                            QStringLiteral(R"({"id":"n","filter":"CIGaussianBlur","set":{"inputRadius":"$c"}})")),
                "wrong type"},
        Refusal{"point for a number",
                composition({}, QStringLiteral(R"({"id":"n","filter":"CIGaussianBlur","set":{"inputRadius":{"point":[0.5,0.5]}}})")),
                "wrong type"},
        Refusal{"default of the wrong type",
                composition(QStringLiteral(R"({"key":"k","type":"number","default":"big"})"),
                            QStringLiteral(R"({"id":"n","filter":"CIColorInvert"})")),
                "not of its type"},
        Refusal{"default outside the range",
                composition(QStringLiteral(R"({"key":"k","type":"number","min":0,"max":1,"default":2})"),
                            QStringLiteral(R"({"id":"n","filter":"CIColorInvert"})")),
                "outside its minimum and maximum"},
        Refusal{"protocol image port not a picture",
                QByteArrayLiteral(R"({"format":1,"id":"/x","inputs":[{"key":"_protocolInput_Image","type":"number"}],
                    "nodes":[{"id":"n","filter":"CIColorInvert"}],"output":"n"})"),
                "must be a picture"},
        Refusal{"missing input",
                composition({}, QStringLiteral(R"({"id":"n","filter":"CIGaussianBlur","set":{"inputRadius":"$inputRadius"}})")),
                "missing input \"inputRadius\""},
        Refusal{"missing node",
                composition({}, QStringLiteral(R"({"id":"n","filter":"CIColorInvert","set":{"inputImage":"#m"}})")),
                "missing node \"m\""},
        Refusal{"missing output node", composition({}, QStringLiteral(R"({"id":"n","filter":"CIColorInvert"})"), QStringLiteral("z")),
                "missing node \"z\""},
        Refusal{"cycle",
                composition({}, QStringLiteral(R"({"id":"a","filter":"CIColorInvert","set":{"inputImage":"#b"}},
                                                  {"id":"b","filter":"CIColorInvert","set":{"inputImage":"#a"}},
                                                  {"id":"n","filter":"CIColorInvert","set":{"inputImage":"#b"}})")),
                "cycle"},
        Refusal{"node reading itself",
                composition({}, QStringLiteral(R"({"id":"n","filter":"CIColorInvert","set":{"inputImage":"#n"}})")), "cycle"},
        Refusal{"duplicate node", composition({}, QStringLiteral(R"({"id":"n","filter":"CIColorInvert"},{"id":"n","filter":"CIColorInvert"})")),
                "two nodes named \"n\""},
        Refusal{"more than 64 nodes", composition({}, inversionChain(65), QStringLiteral("n64")), "more than 64 nodes"},
        Refusal{"no nodes", composition({}, {}), "has no nodes"},
        Refusal{"unknown protocol",
                QByteArrayLiteral(R"({"format":1,"id":"/x","protocols":["shell"],"nodes":[{"id":"n","filter":"CIColorInvert"}],"output":"n"})"),
                "unknown protocol"}),
    [](const testing::TestParamInfo<Refusal>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "over 1 MB"
        // becomes over_1_MB.
        std::string name;
        // std::isalnum is undefined for negative values, which a plain char may hold, hence the
        // cast.
        for (const char* c = info.param.kind; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// The nodes run from n0 to n63, exactly at the limit. Together with the refused chain of 65 this
// fixes the boundary: 64 is still allowed.
TEST(CompositionLoader, SixtyFourNodesAreAccepted)
{
    EXPECT_TRUE(QCComposition::compositionWithData(composition({}, inversionChain(64), QStringLiteral("n63")),
                                                   QStringLiteral("chain")));
}

TEST(CompositionLoader, NodesMayReferToLaterNodes)
{
    // Listed out of order: the output reads a node written after it.
    const QCCompositionPtr c = QCComposition::compositionWithData(
        composition(kRadiusInput, QStringLiteral(R"({"id":"n","filter":"CIColorInvert","set":{"inputImage":"#b"}},
            {"id":"b","filter":"CIGaussianBlur","set":{"inputImage":"$_protocolInput_Image","inputRadius":"$inputRadius"}})")),
        QStringLiteral("order"));
    ASSERT_TRUE(c);
    // The size is asserted, not just expected, because the lines below index into the list and
    // would read past its end if a node were lost.
    ASSERT_EQ(c->nodes().size(), 2u);
    // The loader stores nodes in the order they can be evaluated, not the order written. Here n is
    // listed first but reads b, so b has to take index 0.
    EXPECT_EQ(c->nodes()[0].id, QStringLiteral("b"));
    // The output is held as an index into the reordered list, so it has to follow n to its new
    // place.
    EXPECT_EQ(c->nodes()[std::size_t(c->outputNode())].id, QStringLiteral("n"));
}

// Goes through a real file on disk, where the message carries the full path that was passed in.
TEST(CompositionLoader, FilesAreNamedInTheirMessages)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString big = folder.filePath(QStringLiteral("big.lmcomp.json"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(QCComposition::kMaxFileSize + 10, ' '));
    // Closing flushes what QFile still buffers. Without it the loader could find a shorter file
    // than the one meant.
    file.close();
    QString error;
    EXPECT_FALSE(QCComposition::compositionWithFile(big, &error));
    // The message is compared whole, so neither the path nor any wording after the limit may
    // differ.
    EXPECT_EQ(error, big + QStringLiteral(": is larger than 1 MB"));

    const QString missing = folder.filePath(QStringLiteral("missing.lmcomp.json"));
    // The error string still holds the message about the big file, so the next check also shows
    // that a new failure replaces the old text. Only the beginning is compared, which leaves room
    // for a cause after it.
    EXPECT_FALSE(QCComposition::compositionWithFile(missing, &error));
    EXPECT_TRUE(error.startsWith(missing + QStringLiteral(": cannot be read"))) << error.toStdString();
}
