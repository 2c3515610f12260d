// The window's catalogue of compositions: which compositions are listed, under which title
// and category, and in which order categories and compositions come.
#include "WindowTestSupport.h"

#include "QuartzCompositionList.h"

#include "compositions/QCCompositionRepository.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// The text of an image-filter composition that inverts the picture; an empty name or
// category is left out of the file.
QByteArray compositionText(const QString& identifier, const QString& name = {}, const QString& category = {})
{
    // The strings depend on each other: the input's key returns with a "$" in the node's set, and
    // the output repeats the node's id. Rename them together.
    QJsonObject file { { QStringLiteral("format"), 1 }, { QStringLiteral("id"), identifier },
        { QStringLiteral("protocols"), QJsonArray { QStringLiteral("image-filter") } },
        { QStringLiteral("inputs"),
            QJsonArray { QJsonObject {
                { QStringLiteral("key"), QStringLiteral("_protocolInput_Image") },
                { QStringLiteral("type"), QStringLiteral("image") } } } },
        { QStringLiteral("nodes"),
            QJsonArray { QJsonObject { { QStringLiteral("id"), QStringLiteral("invert") },
                { QStringLiteral("filter"), QStringLiteral("CIColorInvert") },
                { QStringLiteral("set"),
                    QJsonObject { { QStringLiteral("inputImage"), QStringLiteral("$_protocolInput_Image") } } } } } },
        { QStringLiteral("output"), QStringLiteral("invert") } };
    if (!name.isEmpty())
        file.insert(QStringLiteral("name"), name);
    if (!category.isEmpty())
        file.insert(QStringLiteral("category"), category);
    return QJsonDocument(file).toJson();
}

// The identifier goes into the text and is also passed beside it, so both agree. A composition
// that can't be made is reported with its error, but the null pointer is still returned and the
// calling test goes on.
QCCompositionPtr composition(const QString& identifier, const QString& name = {}, const QString& category = {})
{
    QString error;
    QCCompositionPtr made
        = QCComposition::compositionWithData(compositionText(identifier, name, category), identifier, &error);
    EXPECT_TRUE(made) << error.toStdString();
    return made;
}

// Keeps the order of the records, so comparing the result checks the sorting as well as the
// titles.
QStringList titlesOf(const QVector<QuartzCompositionRecord>& records)
{
    QStringList titles;
    for (const QuartzCompositionRecord& record : records)
        titles << record.title;
    return titles;
}

// Builds one list from all cases and then looks each record up by its identifier, because the list
// is sorted and no longer follows the order of the table.
TEST(CompositionCatalogueTest, RecordsTakeFixedTitlesNamesOrIdentifiersAndTheirCategoryOrOther)
{
    struct Case {
        QString identifier, name, category;
        QString title, listedCategory;
    };
    // A missing category is listed as "Other". The fixed title is found by the identifier, which
    // is why "/xray" shows as "X-Ray" although the composition calls itself "Bones".
    const Case cases[] = {
        // The program's own title wins over the composition's name.
        { QStringLiteral("/blur"), QStringLiteral("Gaussian Soften"), QStringLiteral("Blur"), QStringLiteral("Blur"),
            QStringLiteral("Blur") },
        { QStringLiteral("/kaleidescope"), {}, QStringLiteral("Stylize"), QStringLiteral("Kaleidoscope"),
            QStringLiteral("Stylize") },
        { QStringLiteral("/xray"), QStringLiteral("Bones"), {}, QStringLiteral("X-Ray"), QStringLiteral("Other") },
        // Without a fixed title: the name, misspelt kaleidoscopes mended, else the identifier.
        { QStringLiteral("/own kaleido"), QStringLiteral("Kaleidescope"), QStringLiteral("Distortion"),
            QStringLiteral("Kaleidoscope"), QStringLiteral("Distortion") },
        { QStringLiteral("/own glass"), QStringLiteral("Glass"), QStringLiteral("Distortion"), QStringLiteral("Glass"),
            QStringLiteral("Distortion") },
        { QStringLiteral("/nameless"), {}, {}, QStringLiteral("/nameless"), QStringLiteral("Other") },
    };
    // Filled in the order of the cases, so index i means the same composition in both below.
    QList<QCCompositionPtr> compositions;
    for (const Case& c : cases)
        compositions << composition(c.identifier, c.name, c.category);
    QuartzCompositionList list;
    buildQuartzCompositionList(list, compositions);

    // Nothing was dropped or merged, even though two cases end up with the same title.
    ASSERT_EQ(list.plainCompositionFilters.size(), int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.identifier.toStdString());
        const QuartzCompositionRecord* record = list.recordWithID(c.identifier);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->title, c.title);
        EXPECT_EQ(record->category, c.listedCategory);
        EXPECT_EQ(record->composition, compositions[int(i)]);
        // Counted, not just searched for, so that a record entered twice in its category fails
        // too. The identifier is compared because titles can repeat.
        int inCategory = 0;
        for (const QuartzCompositionRecord& member : list.compositionGroupFilters.value(c.listedCategory))
            inCategory += member.ID == c.identifier;
        EXPECT_EQ(inCategory, 1);
    }
    // Each category appears once, though "Distortion" and "Other" have two members each. The order
    // is not alphabetical: "Stylize" and "Distortion" sort by keys of their own and come first,
    // and "Other" comes last.
    EXPECT_EQ(list.allQuartzCategories,
        (QStringList { QStringLiteral("Stylize"), QStringLiteral("Distortion"), QStringLiteral("Blur"),
            QStringLiteral("Other") }));
    // Every list sorted by title, case ignored.
    EXPECT_EQ(titlesOf(list.compositionGroupFilters.value(QStringLiteral("Distortion"))),
        (QStringList { QStringLiteral("Glass"), QStringLiteral("Kaleidoscope") }));
    // The slash comes before the letters, so a title taken from an identifier leads the list.
    EXPECT_EQ(titlesOf(list.compositionGroupFilters.value(QStringLiteral("Other"))),
        (QStringList { QStringLiteral("/nameless"), QStringLiteral("X-Ray") }));
    // Both kaleidoscopes stay: one has the fixed title of "/kaleidescope", the other the mended
    // name of "/own kaleido".
    EXPECT_EQ(titlesOf(list.plainCompositionFilters),
        (QStringList { QStringLiteral("/nameless"), QStringLiteral("Blur"), QStringLiteral("Glass"),
            QStringLiteral("Kaleidoscope"), QStringLiteral("Kaleidoscope"), QStringLiteral("X-Ray") }));
}

TEST(CompositionCatalogueTest, LeftOutCompositionsAreNeverListedAndASecondBuildChangesNothing)
{
    // These identifiers are dropped whatever name or category they carry. They are all given
    // "Stylize" below, so the absence of that category shows that a dropped composition does not
    // leave an empty category behind.
    const QStringList leftOut { QStringLiteral("/clouds"), QStringLiteral("/color dots"), QStringLiteral("/earthrise"),
        QStringLiteral("/false color"), QStringLiteral("/posterize"), QStringLiteral("/sepia"),
        QStringLiteral("/color invert"), QStringLiteral("/lighttunnel") };
    // The only one to be listed. It has no name, so its title "Twirl" comes from the fixed titles.
    QList<QCCompositionPtr> compositions { composition(QStringLiteral("/twirl"), {}, QStringLiteral("Distortion")) };
    for (const QString& identifier : leftOut)
        compositions << composition(identifier, QStringLiteral("Shown?"), QStringLiteral("Stylize"));
    QuartzCompositionList list;
    buildQuartzCompositionList(list, compositions);
    // Stops the test if the list is empty, as first() on the next line needs an element.
    ASSERT_EQ(list.plainCompositionFilters.size(), 1);
    EXPECT_EQ(list.plainCompositionFilters.first().title, QStringLiteral("Twirl"));
    EXPECT_EQ(list.allQuartzCategories, QStringList { QStringLiteral("Distortion") });
    for (const QString& identifier : leftOut)
        EXPECT_TRUE(isLeftOutQuartzComposition(identifier)) << identifier.toStdString();

    // The list is made once: building it again, from other compositions, keeps it.
    buildQuartzCompositionList(list, QList<QCCompositionPtr> { composition(QStringLiteral("/glow")), nullptr });
    // Had the second build been taken in, "/glow" would show as a second record and, having no
    // category, as an "Other" group. The three checks cover the plain list, the category order and
    // the groups separately.
    EXPECT_EQ(list.plainCompositionFilters.size(), 1);
    EXPECT_EQ(list.allQuartzCategories, QStringList { QStringLiteral("Distortion") });
    EXPECT_EQ(list.compositionGroupFilters.size(), 1);
}

// Both comparison functions return exactly -1, 0 or 1, and the tests rely on these values, not
// just on the sign. Every pair is also compared the other way round, where the result must be
// negated, since a sort with a one-sided comparison would be unreliable.
TEST(CompositionCatalogueTest, CategoriesSortByTheirKeysAndTitlesIgnoringCase)
{
    // Serves both tables: a and b are category names in the first and composition titles in the
    // second.
    struct Case {
        const char *a, *b;
        int order;
    };
    // "Stylize" "A", "Distortion" "B", "Utility" "C", "Other" "zzzz"; others by their name.
    const Case categories[] = {
        { "Stylize", "Distortion", -1 },
        { "Distortion", "Blur", -1 }, // "B" before "Blur"
        { "Blur", "Utility", -1 }, // "Blur" before "C"
        { "Utility", "Other", -1 },
        { "Stylize", "Adjust", -1 }, // "A" before "Adjust"
        { "Adjust", "Distortion", -1 },
        { "Zoom", "Other", -1 }, // any capital before "zzzz"
        { "zzzzz", "Other", 1 },
        { "blur", "Blur", 1 }, // literal: capitals first
        { "Other", "Other", 0 },
    };
    // The keys are compared as text. "Zoom" comes before "Other" because a capital Z sorts before
    // the "zzzz" that stands for "Other", while "zzzzz" comes after it, being the same text with
    // one more letter.
    for (const Case& c : categories) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sortQuartzCategories(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.order);
        EXPECT_EQ(sortQuartzCategories(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), -c.order);
    }
    // Unlike categories, titles that differ only in case are equal here.
    const Case titles[] = {
        { "Bloom", "blur", -1 },
        { "blur", "Blur", 0 },
        { "ASCII Art", "Zoom Blur", -1 },
    };
    for (const Case& c : titles) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        // The records differ in their identifiers as well, yet "blur" and "Blur" compare as 0, so
        // the identifier does not settle a tie.
        const QuartzCompositionRecord a { QString::fromLatin1(c.a), QStringLiteral("/a"), {}, nullptr };
        const QuartzCompositionRecord b { QString::fromLatin1(c.b), QStringLiteral("/b"), {}, nullptr };
        EXPECT_EQ(sortQuartzCompositions(a, b), c.order);
        EXPECT_EQ(sortQuartzCompositions(b, a), -c.order);
    }
}

TEST(CompositionCatalogueTest, TheListComesFromTheRepositorysImageFilterCompositions)
{
    QTemporaryDir folder;
    // The ASSERT leaves only this lambda, not the test, so a file that can't be opened shows up
    // again as a failed count below. The file is closed on return, before the repository is made.
    const auto write = [&](const QString& file, const QByteArray& text) {
        QFile out(QDir(folder.path()).filePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    };
    // Of the three files only the first may be listed: the second holds an identifier that is left
    // out, and the third is not valid JSON, which must not keep the others from loading.
    write(QStringLiteral("a.lmcomp.json"), compositionText(QStringLiteral("/pinch"), {}, QStringLiteral("Distortion")));
    write(QStringLiteral("b.lmcomp.json"), compositionText(QStringLiteral("/sepia"), {}, QStringLiteral("Stylize")));
    write(QStringLiteral("c.lmcomp.json"), "{ not a composition");
    const QCCompositionRepository repository(QStringList { folder.path() });
    QuartzCompositionList list;
    buildQuartzCompositionList(list, &repository);
    ASSERT_EQ(list.plainCompositionFilters.size(), 1);
    EXPECT_EQ(list.plainCompositionFilters.first().title, QStringLiteral("Pinch"));
    // The record holds the repository's own composition, not a second one made from the same file.
    EXPECT_EQ(list.plainCompositionFilters.first().composition,
        repository.compositionWithIdentifier(QStringLiteral("/pinch")));

    // A fresh list is needed, because one that has been built keeps its content and would hide
    // what a null repository does.
    QuartzCompositionList none;
    // The cast picks the overload that takes a repository. A null one gives an empty list and no
    // crash.
    buildQuartzCompositionList(none, static_cast<const QCCompositionRepository*>(nullptr));
    EXPECT_TRUE(none.plainCompositionFilters.isEmpty());
    EXPECT_TRUE(none.allQuartzCategories.isEmpty());
}

TEST(CompositionCatalogueTest, EveryWindowListsTheProgramsCompositions)
{
    // Declared before the window so that it outlives it: local objects are destroyed in reverse
    // order.
    WindowEnvironment environment;
    TestWindow window(environment);
    // Built here from the shared repository in the same way, so the test follows the shipped
    // compositions without naming them all.
    QuartzCompositionList expected;
    buildQuartzCompositionList(expected, QCCompositionRepository::sharedCompositionRepository());
    const QuartzCompositionList& listed = window.controller->quartzCompositions();
    EXPECT_EQ(listed.allQuartzCategories, expected.allQuartzCategories);
    // Must stop the test on a difference, since the loop indexes both lists with one counter.
    ASSERT_EQ(listed.plainCompositionFilters.size(), expected.plainCompositionFilters.size());
    for (int i = 0; i < listed.plainCompositionFilters.size(); ++i)
        EXPECT_EQ(listed.plainCompositionFilters[i].composition, expected.plainCompositionFilters[i].composition);

    // The program ships one composition for every fixed title.
    EXPECT_GE(listed.plainCompositionFilters.size(), 40);
    // The identifier is spelt this way in the composition itself, and lookups must use it as it
    // is. Only the title is mended.
    const QuartzCompositionRecord* kaleidoscope = listed.recordWithID(QStringLiteral("/kaleidescope"));
    ASSERT_TRUE(kaleidoscope);
    EXPECT_EQ(kaleidoscope->title, QStringLiteral("Kaleidoscope"));
    const QuartzCompositionRecord* pinch = listed.recordWithID(QStringLiteral("/pinch"));
    ASSERT_TRUE(pinch);
    EXPECT_EQ(pinch->title, QStringLiteral("Pinch"));
    // value() gives an empty group for an unknown category, so this also checks that the record's
    // category is a key of the groups.
    EXPECT_TRUE(listed.compositionGroupFilters.value(pinch->category).size() > 0);
    // is_sorted wants a yes or no to "comes before", so the three-way result is turned into one by
    // testing for less than 0.
    EXPECT_TRUE(std::is_sorted(listed.allQuartzCategories.begin(), listed.allQuartzCategories.end(),
        [](const QString& a, const QString& b) { return sortQuartzCategories(a, b) < 0; }));
}

} // namespace
