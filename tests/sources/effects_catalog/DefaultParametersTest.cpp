/*
 * Checks how a property list of default parameters, written partly as percentages of the picture,
 * turns into numbers, vectors and colours for a given picture size. The fixture points the
 * resource locator at a temporary folder, and each test writes its list there before asking for
 * defaults. The list read is kept in a store shared by the whole process, which is why it is
 * forgotten around each test. Only asking for a filter's defaults fills that store; the
 * size-dependence question merely consults it. The final test leaves the fixture aside and runs
 * the program's own list through the same calls.
 */
#include "DefaultParameters.h"
#include "filters/OwnFilters.h"

#include "imaging/CIFilter.h"

#include "foundation/PropertyList.h"
#include "foundation/ResourceLocator.h"

#include <QColor>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace DefaultParameters;

// The sides differ so that each letter gives its own result: w takes 400, h 300, m the smaller
// side and x the larger. Thus "10m%" is 30 and "10x%" is 40.
const QSizeF picture(400, 300);

// A resources folder of the test's own, holding a default-parameter list when given one.
class DefaultParametersTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the first assertion, because TearDown runs even when SetUp fails and would
        // otherwise restore an empty path.
        previous_ = ResourceLocator::resourcesPath();
        ASSERT_TRUE(folder_.isValid());
        ResourceLocator::setResourcesPath(folder_.path());
        // An earlier test may have left its list in the store, and that would be used in place of
        // the one in this folder.
        forgetStoreForTesting();
    }
    void TearDown() override
    {
        ResourceLocator::setResourcesPath(previous_);
        forgetStoreForTesting();
    }
    // The file name must be the one the store looks for. A failed assertion leaves only this
    // helper, not the test that called it.
    void writeTable(const QVariantMap& table)
    {
        ASSERT_TRUE(PropertyList::writeFile(table, folder_.filePath(QStringLiteral("LMDefaultParameters.plist"))));
    }

    // Deletes the folder when the fixture is destroyed, which is after TearDown has pointed the
    // locator elsewhere.
    QTemporaryDir folder_;
    QString previous_;
};

// One key for each form a stored value can take. The key names are just handles for the tests,
// apart from inputRadius_max, which has the shape of a real one.
const QVariantMap fixture{
    {"LMFilter",
     QVariantMap{
         {"width", "25w%"},
         {"height", "25h%"},
         {"smaller", "10m%"},
         {"larger", "10x%"},
         {"plain", "50%"},
         {"number", 5},
         {"centre", QVariantList{"50w%", "50h%"}},
         {"pair", QVariantList{1, "2"}},
         {"mixed", QVariantList{"50w%", 0}},
         {"offset", QVariantMap{{"radius", "10m%"}, {"angle", 1.57}}},
         {"radiusOnly", QVariantMap{{"radius", "10m%"}}},
         {"empty", QVariantList{}},
         {"white", "whiteColor"},
         {"unknownColour", "NoSuchColor"},
         {"word", "hello"},
         {"inputRadius_max", "100x%"},
     }},
};

TEST_F(DefaultParametersTest, StoredValuesBecomeValuesForThePicture)
{
    writeTable(fixture);
    const std::optional<QVariantMap> d = CIFDefaultParametersForFilterName(QStringLiteral("LMFilter"), picture);
    ASSERT_TRUE(d);
    struct Case {
        const char* key;
        QVariant expected;
    };
    // A percentage without a letter has no side to refer to, so "50%" becomes 0. A radius with an
    // angle becomes a vector, (30, 1.57), but a radius alone stays the map it was, its "10m%"
    // unconverted. An empty list and words that name no colour also come through unchanged.
    const Case cases[] = {
        {"width", 100.0f},
        {"height", 75.0f},
        {"smaller", 30.0f},
        {"larger", 40.0f},
        {"plain", 0.0f},
        {"inputRadius_max", 400.0f},
        {"number", qint64(5)}, // property-list integers read as 64-bit
        {"centre", QVariant::fromValue(CIVector{200, 150})},
        {"pair", QVariant::fromValue(CIVector{1, 2})},
        {"offset", QVariant::fromValue(CIVector{30, 1.57})},
        {"radiusOnly", QVariantMap{{"radius", "10m%"}}},
        {"empty", QVariantList{}},
        {"white", QColor(Qt::white)},
        {"unknownColour", "NoSuchColor"},
        {"word", "hello"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d->value(c.key), c.expected) << c.key;
        // QVariant treats equal numbers of different types as equal, so the type needs a check of
        // its own: an int 5 would pass the line above.
        EXPECT_EQ(d->value(c.key).typeId(), c.expected.typeId()) << c.key;
    }
    // A filter the list does not name has no defaults.
    EXPECT_EQ(CIFDefaultParametersForFilterName(QStringLiteral("LMOther"), picture), QVariantMap());
}

TEST_F(DefaultParametersTest, PercentagesAndVectors)
{
    // 12.5 % of 400 is 50. The next line shows that a leading space and an exponent are read too:
    // 1e1 is 10, and 10 % of 300 is 30.
    EXPECT_FLOAT_EQ(actualValueFromPercents(QStringLiteral("12.5w%"), picture), 50.0f);
    EXPECT_FLOAT_EQ(actualValueFromPercents(QStringLiteral(" 1e1h%"), picture), 30.0f);
    // A missing number and a missing percent sign both give 0 and not a failure, as does a picture
    // without a size.
    EXPECT_FLOAT_EQ(actualValueFromPercents(QStringLiteral("w%"), picture), 0.0f);
    EXPECT_FLOAT_EQ(actualValueFromPercents(QStringLiteral("25w%"), QSizeF()), 0.0f); // no picture
    EXPECT_FLOAT_EQ(actualValueFromPercents(QStringLiteral("25"), picture), 0.0f);

    EXPECT_FALSE(vectorFromNumberArray({}));
    // An element that cannot be a number at all, such as a map, refuses the whole vector, while a
    // string that does not parse, like "x" below, counts as 0.
    EXPECT_FALSE(vectorFromNumberArray({1, QVariantMap()}));
    EXPECT_EQ(vectorFromNumberArray({1.5, "2.25", "x"}), CIVector({1.5, 2.25, 0}));
}

TEST_F(DefaultParametersTest, SizeDependentParameters)
{
    writeTable(fixture);
    const QString filter = QStringLiteral("LMFilter");
    EXPECT_FALSE(sizeDependentParameter(QStringLiteral("smaller"), filter)); // the list is not read yet
    ASSERT_TRUE(CIFDefaultParametersForFilterName(filter, picture));
    EXPECT_TRUE(sizeDependentParameter(QStringLiteral("smaller"), filter));
    // One percentage among the elements is enough.
    EXPECT_TRUE(sizeDependentParameter(QStringLiteral("mixed"), filter));
    // Counts as size dependent although its converted value is 0 for any picture.
    EXPECT_TRUE(sizeDependentParameter(QStringLiteral("plain"), filter));
    EXPECT_FALSE(sizeDependentParameter(QStringLiteral("number"), filter));
    EXPECT_FALSE(sizeDependentParameter(QStringLiteral("white"), filter));
    // A map answers no, even with its radius written as "10m%".
    EXPECT_FALSE(sizeDependentParameter(QStringLiteral("offset"), filter));
    EXPECT_FALSE(sizeDependentParameter(QStringLiteral("pair"), filter));
    EXPECT_FALSE(sizeDependentParameter(QStringLiteral("smaller"), QStringLiteral("LMOther")));
}

TEST_F(DefaultParametersTest, EachCallAnswersItsOwnCopy)
{
    writeTable(fixture);
    std::optional<QVariantMap> first = CIFDefaultParametersForFilterName(QStringLiteral("LMFilter"), picture);
    ASSERT_TRUE(first);
    // Changes only the caller's map. The second call must still convert the stored "25w%" to 100,
    // and the last check shows that the stored text itself is intact.
    first->insert(QStringLiteral("width"), 1);
    const std::optional<QVariantMap> second = CIFDefaultParametersForFilterName(QStringLiteral("LMFilter"), picture);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->value(QStringLiteral("width")), 100.0f);
    EXPECT_TRUE(sizeDependentParameter(QStringLiteral("width"), QStringLiteral("LMFilter")));
}

TEST_F(DefaultParametersTest, AMissingListAnswersNothingAndIsTriedAgain)
{
    // No list at all answers nullopt, unlike a list that does not name the filter, which answers
    // an empty map. The failure is not remembered: the second call finds the new file without the
    // store being forgotten.
    EXPECT_FALSE(CIFDefaultParametersForFilterName(QStringLiteral("LMFilter"), picture));
    writeTable(fixture);
    EXPECT_TRUE(CIFDefaultParametersForFilterName(QStringLiteral("LMFilter"), picture));
}

TEST_F(DefaultParametersTest, ADamagedListAnswersNothing)
{
    QFile file(folder_.filePath(QStringLiteral("LMDefaultParameters.plist")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Cut off in the middle of a key, so parsing fails and the answer is the same as for a missing
    // file.
    file.write("<plist><dict><key>broken");
    file.close();
    EXPECT_FALSE(CIFDefaultParametersForFilterName(QStringLiteral("LMFilter"), picture));
}

// The program's own list: every value is written in the notation, so each converts for a
// picture into a number, a vector or a colour.
TEST(ShippedDefaultParametersTest, EveryValueConverts)
{
    // This test does not use the fixture, so it clears the store itself to be sure the shipped
    // list is the one read.
    forgetStoreForTesting();
    const QString path = ResourceLocator::pathForResource(QStringLiteral("LMDefaultParameters"), QStringLiteral("plist"));
    ASSERT_FALSE(path.isEmpty());
    // Read directly only to learn which filters it names; the values are checked through the
    // converting call.
    const QVariantMap table = PropertyList::readFile(path).toMap();
    ASSERT_FALSE(table.isEmpty());
    for (auto filter = table.cbegin(); filter != table.cend(); ++filter) {
        const std::optional<QVariantMap> d = CIFDefaultParametersForFilterName(filter.key(), picture);
        ASSERT_TRUE(d);
        for (auto it = d->cbegin(); it != d->cend(); ++it) {
            // Text that was not understood stays a string, and a map or list that was not
            // converted keeps its type, so each of these fails here.
            const int type = it.value().typeId();
            const bool converted = type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::LongLong
                || type == qMetaTypeId<CIVector>() || type == QMetaType::QColor;
            EXPECT_TRUE(converted) << filter.key().toStdString() << " " << it.key().toStdString();
        }
    }
    // Each key is an input of its filter (or an input's "_max" or "_radius_max"), for the
    // filters this engine has.
    for (auto registerOwn : {&OwnFilters::registerOffset, &OwnFilters::registerBlackWhite,
                             &OwnFilters::registerTransparentColor, &OwnFilters::registerNetDistortion})
        registerOwn();
    // A second pass, made after the registrations above, because filterWithName finds only what is
    // registered by then. Filters this engine lacks are passed over.
    for (auto filter = table.cbegin(); filter != table.cend(); ++filter) {
        const std::unique_ptr<CIFilter> made = CIFilter::filterWithName(filter.key());
        if (!made)
            continue;
        for (const QString& key : filter.value().toMap().keys()) {
            QString input = key;
            // "inputRadius_max" is checked as "inputRadius". A name ending in "_radius_max" loses
            // the whole ending, not just "_max".
            input.remove(QRegularExpression(QStringLiteral("(_radius)?_max$")));
            EXPECT_TRUE(made->inputKeys().contains(input)) << filter.key().toStdString() << " " << key.toStdString();
        }
    }
    const QVariantMap zoom = CIFDefaultParametersForFilterName(QStringLiteral("CIZoomBlur"), picture).value_or(QVariantMap());
    EXPECT_EQ(zoom.value(QStringLiteral("inputCenter")), QVariant::fromValue(CIVector{200, 150}));
    // Leaves no parsed list behind for whichever test runs next in the process.
    forgetStoreForTesting();
}

} // namespace
