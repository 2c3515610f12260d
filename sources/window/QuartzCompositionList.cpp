// The window's catalogue of image-filter compositions: which are listed, under which title,
// in which category, and in which order.
#include "QuartzCompositionList.h"

#include "compositions/QCCompositionConstants.h"
#include "compositions/QCCompositionRepository.h"

#include <QSet>

#include <algorithm>

namespace {

// QString::compare() promises only the sign of its result, so it is reduced to -1, 0 or 1 here.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

// Gives three categories the front places and moves "Other" behind names that start with a
// capital. The keys are compared with the ordinary names of the remaining categories, so a
// category "Abstract" falls between "A" and "B", that is after Stylize and before Distortion.
QString categorySortKey(const QString& name)
{
    if (name == QLatin1String("Stylize"))
        return QStringLiteral("A");
    if (name == QLatin1String("Distortion"))
        return QStringLiteral("B");
    if (name == QLatin1String("Utility"))
        return QStringLiteral("C");
    if (name == QLatin1String("Other"))
        return QStringLiteral("zzzz");
    return name;
}

// Titles that take precedence over a composition's own name. The lookup is exact, including the
// leading slash and the case, and the table is built once, at the first call.
const QHash<QString, QString>& fixedTitles()
{
    static const QHash<QString, QString> titles {
        { QStringLiteral("/ascii art"), QStringLiteral("ASCII Art") },
        { QStringLiteral("/blackandwhite"), QStringLiteral("Black and White") },
        { QStringLiteral("/blue print"), QStringLiteral("Blue Print") },
        { QStringLiteral("/blur"), QStringLiteral("Blur") },
        { QStringLiteral("/bulge"), QStringLiteral("Bulge") },
        { QStringLiteral("/city lights"), QStringLiteral("City Lights") },
        { QStringLiteral("/color controls"), QStringLiteral("Color Controls") },
        { QStringLiteral("/colorpencil"), QStringLiteral("Color Pencil") },
        { QStringLiteral("/comicbook"), QStringLiteral("Comic Book") },
        { QStringLiteral("/compound eye"), QStringLiteral("Compound Eye") },
        { QStringLiteral("/concert"), QStringLiteral("Concert") },
        { QStringLiteral("/crystallize"), QStringLiteral("Crystallize") },
        { QStringLiteral("/dent"), QStringLiteral("Dent") },
        { QStringLiteral("/dot screen"), QStringLiteral("Dot Screen") },
        { QStringLiteral("/exposure adjust"), QStringLiteral("Exposure Adjust") },
        { QStringLiteral("/film stock"), QStringLiteral("Film Stock") },
        { QStringLiteral("/fisheye"), QStringLiteral("Fish Eye") },
        { QStringLiteral("/flip-flop"), QStringLiteral("Flip-Flop") },
        { QStringLiteral("/gamma adjust"), QStringLiteral("Gamma Adjust") },
        { QStringLiteral("/glow"), QStringLiteral("Glow") },
        { QStringLiteral("/image resizer"), QStringLiteral("Image Resizer") },
        { QStringLiteral("/kaleidescope"), QStringLiteral("Kaleidoscope") },
        { QStringLiteral("/line overlay"), QStringLiteral("Line Overlay") },
        { QStringLiteral("/line screen"), QStringLiteral("Line Screen") },
        { QStringLiteral("/mirror"), QStringLiteral("Mirror") },
        { QStringLiteral("/monochrome"), QStringLiteral("Monochrome") },
        { QStringLiteral("/motion blur"), QStringLiteral("Motion Blur") },
        { QStringLiteral("/neon"), QStringLiteral("Neon") },
        { QStringLiteral("/pinch"), QStringLiteral("Pinch") },
        { QStringLiteral("/pixellate"), QStringLiteral("Pixellate") },
        { QStringLiteral("/pointillize"), QStringLiteral("Pointillize") },
        { QStringLiteral("/popart"), QStringLiteral("Pop Art") },
        { QStringLiteral("/sharpen"), QStringLiteral("Sharpen") },
        { QStringLiteral("/squeeze"), QStringLiteral("Squeeze") },
        { QStringLiteral("/stretch"), QStringLiteral("Stretch") },
        { QStringLiteral("/thermalcamera"), QStringLiteral("Thermal Camera") },
        { QStringLiteral("/tracer"), QStringLiteral("Tracer") },
        { QStringLiteral("/twirl"), QStringLiteral("Twirl") },
        { QStringLiteral("/xray"), QStringLiteral("X-Ray") },
        { QStringLiteral("/zoom blur"), QStringLiteral("Zoom Blur") },
    };
    return titles;
}

} // namespace

// Titles that differ only in case count as equal and return 0; the stable sorts below then leave
// them in the order in which they arrived. The last parameter is ignored.
int sortQuartzCompositions(const QuartzCompositionRecord& a, const QuartzCompositionRecord& b, void*)
{
    return sign(QString::compare(a.title, b.title, Qt::CaseInsensitive));
}

// Compares the sort keys and not the names, with case taken into account, so a name in small
// letters comes after those that start with a capital.
int sortQuartzCategories(const QString& a, const QString& b, void*)
{
    return sign(QString::compare(categorySortKey(a), categorySortKey(b), Qt::CaseSensitive));
}

// The match is on the whole identifier, so only these exact strings are kept out of both lists.
bool isLeftOutQuartzComposition(const QString& identifier)
{
    static const QSet<QString> leftOut { QStringLiteral("/clouds"), QStringLiteral("/color dots"),
        QStringLiteral("/earthrise"), QStringLiteral("/false color"), QStringLiteral("/posterize"),
        QStringLiteral("/sepia"), QStringLiteral("/color invert"), QStringLiteral("/lighttunnel") };
    return leftOut.contains(identifier);
}

QString quartzCompositionTitle(const QString& identifier, const QString& name)
{
    // The fixed title comes first, then the composition's own name, and the identifier when both
    // leave nothing. The spelling is also adjusted for a name that arrives from the composition,
    // since the table covers just the one identifier.
    QString title = fixedTitles().value(identifier, name);
    if (title == QLatin1String("Kaleidescope"))
        title = QStringLiteral("Kaleidoscope");
    return title.isEmpty() ? identifier : title;
}

// The result is a QVariantMap and therefore ordered by key, not in the order in which the
// composition lists its inputs.
QVariantMap quartzCompositionInputAttributes(const QCComposition& composition)
{
    QVariantMap inputs;
    for (const QString& key : composition.inputKeys())
        inputs.insert(key, composition.attributesForInputKey(key));
    return inputs;
}

void buildQuartzCompositionList(QuartzCompositionList& list, const QList<QCCompositionPtr>& compositions)
{
    // A filled group map means the list is already built, and a second call leaves it untouched
    // instead of appending every record again. If a call lists nothing the map stays empty, so a
    // later call can still fill it.
    if (!list.compositionGroupFilters.isEmpty())
        return;
    for (const QCCompositionPtr& composition : compositions) {
        if (!composition)
            continue;
        const QString identifier = composition->identifier();
        if (isLeftOutQuartzComposition(identifier))
            continue;
        const QVariantMap attributes = composition->attributes();
        // A missing category reads as an empty string and is filed under "Other", which the sort
        // key places towards the end.
        QString category = attributes.value(QCCompositionAttributeCategoryKey).toString();
        if (category.isEmpty())
            category = QStringLiteral("Other");
        const QuartzCompositionRecord record { quartzCompositionTitle(identifier,
                                                   attributes.value(QCCompositionAttributeNameKey).toString()),
            identifier, category, composition };
        // The group and the flat list each get their own copy of the record, so each has to be
        // sorted separately below.
        list.compositionGroupFilters[category].append(record);
        list.plainCompositionFilters.append(record);
    }
    list.allQuartzCategories = list.compositionGroupFilters.keys();
    // std::stable_sort needs a "comes before" answer, so the three-way result is tested for being
    // below 0; returning it directly would make 1 and -1 both count as true.
    std::stable_sort(list.allQuartzCategories.begin(), list.allQuartzCategories.end(),
        [](const QString& a, const QString& b) { return sortQuartzCategories(a, b) < 0; });
    const auto byTitle = [](const QuartzCompositionRecord& a, const QuartzCompositionRecord& b) {
        return sortQuartzCompositions(a, b) < 0;
    };
    for (const QString& category : std::as_const(list.allQuartzCategories)) {
        // Taken by reference so that the sort works on the stored records and not on a copy. The
        // key exists already, because the categories were read from this same map.
        QVector<QuartzCompositionRecord>& records = list.compositionGroupFilters[category];
        std::stable_sort(records.begin(), records.end(), byTitle);
    }
    std::stable_sort(list.plainCompositionFilters.begin(), list.plainCompositionFilters.end(), byTitle);
}

void buildQuartzCompositionList(QuartzCompositionList& list, const QCCompositionRepository* repository)
{
    // The same emptiness test as in the other overload, made here first so that the repository is
    // not queried for a list that is already built. A null repository leaves the list as it is.
    if (!repository || !list.compositionGroupFilters.isEmpty())
        return;
    // Only compositions that the repository returns for the image filter protocol reach the list.
    buildQuartzCompositionList(
        list, repository->compositionsWithProtocols(QStringList { QCCompositionProtocolImageFilter }));
}
