/*
 * Turns a flat table of generators into the nested list of category records in a single pass.
 * Consecutive entries with the same category gather in one list, which is closed when the category
 * changes and once more after the loop.
 */
#include "GeneratorCatalog.h"

#include "CatalogKeys.h"

#include <QVariantMap>

namespace {

struct Entry {
    const char* category;
    const char* name;
    const char* identifier;
    int tag;
    int bits;
};

// Entries of one category must stay next to each other: a category that returned further down
// would produce a second record with the same name.
const Entry entries[] = {
    {"Other", "Gathering", "GLIF_StarField", 0, 0},
    {"Other", "Brushes", "GLIF_Dabs", 0, 0},
    {"Other", "Spinning Polygons", "GLIF_TwistPolygons", 1, 1},
    {"Science", "Atoms", "GLIF_Foam", 0, 0},
    {"Science", "Plasma", "GLIF_Plasma", 1, 2},
    {"Science", "Biology", "GLIF_Biomorph", 1, 1},
    {"Science", "Circle Interference", "GLIF_CircleRipples", 1, 3},
    {"Science", "Star Dust", "GLIF_Texture", 0, 2},
    {"Lines & Fields", "Color Bars", "GLIF_ColourBars", 0, 4},
    {"Lines & Fields", "Divide Lines", "GLIF_AbstractLines", 0, 4},
    {"Lines & Fields", "Triangles", "GLIF_Triangles", 0, 4},
    {"Lines & Fields", "Shapes", "GLIF_Shapes", 0, 0},
    {"Lines & Fields", "Spinning Squares", "GLIF_TwistedSquares", 1, 1},
    {"Lines & Fields", "Flying Lines", "GLIF_FlashLines", 1, 0},
    {"Gradient", "Spiral", "GLIF_Spiral", 1, 0},
    {"Gradient", "Radial Distortion", "GLIF_RadialPlasma", 1, 0},
    {"Gradient", "Sand-Glass", "GLIF_SandGlass", 1, 3},
    {"Laying", "Bricks", "GLIF_Parquet", 0, 3},
    {"Laying", "Hilbert Curve", "GLIF_HilbertCurve", 0, 0},
    {"Laying", "Rags", "GLIF_Cafel", 0, 2},
};

// Only the display name is translated. The identifier stays as written, and the icon name derives
// from it: "GLIF_Plasma" gives "GLIF_PlasmaIcon".
QVariantMap descriptor(const Entry& entry, GeneratorCatalog::Localizer localizedString)
{
    const QString identifier = QString::fromLatin1(entry.identifier);
    return {
        {CIFKey::filterName, localizedString(QString::fromUtf8(entry.name))},
        {CIFKey::filterIdentifier, identifier},
        {CIFKey::filterIcon, identifier + QStringLiteral("Icon")},
        {CIFKey::filterDefValue1, 0},
        {CIFKey::filterDefValue2, 0},
        {CIFKey::filterDefValue3, 0},
        {CIFKey::filterMaxValue, 500},
        {CIFKey::tag, entry.tag},
        {CIFKey::filterStyle, 0},
        {CIFKey::bits, entry.bits},
    };
}

} // namespace

namespace GeneratorCatalog {

QVariantList initGLIFList(Localizer localizedString)
{
    QVariantList catalogue;
    QVariantList list;
    const char* category = nullptr;
    // Does nothing on the first call, when category is still null. The record holds its own copy
    // of the list, so clearing it afterwards leaves the record intact.
    const auto closeCategory = [&] {
        if (category)
            catalogue.append(QVariantMap{{CIFKey::categoryName, localizedString(QString::fromUtf8(category))},
                                         {CIFKey::filterList, list}});
        list.clear();
    };
    for (const Entry& entry : entries) {
        // Compares the text, since equal literals need not share an address.
        if (!category || qstrcmp(category, entry.category) != 0) {
            closeCategory();
            // Set only after closing, or the finished list would be stored under the next
            // category's name.
            category = entry.category;
        }
        list.append(descriptor(entry, localizedString));
    }
    // No change of category follows the last entry, so without this call "Laying" would be
    // missing.
    closeCategory();
    return catalogue;
}

} // namespace GeneratorCatalog
