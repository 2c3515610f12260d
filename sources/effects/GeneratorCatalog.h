#pragma once

#include <QString>
#include <QVariantList>

// The generator catalogue: the twenty procedural generators in five categories, in
// display order (neither categories nor entries are sorted). It is effects set 1 of every
// engine and depends on nothing at run time.
namespace GeneratorCatalog {

// Display and category names pass through this when the catalogue is built, and are
// stored already translated.
using Localizer = QString (*)(const QString& key);

// The catalogue: a list of category records {CIFCategoryName, CIFFilterList}. Every
// descriptor holds CIFFilterName, CIFFilterIdentifier (the generator's class name),
// CIFFilterIcon, CIFFilterDefValue1 to 3 (0), CIFFilterMaxValue (500), CIFTag (1: the
// colour-gradient controls, 0: the colour-scheme controls), CIFFilterStyle (0) and
// CIFBits (1: no new-seed rendering, 2: no background colour, 4: "Line Color:").
QVariantList initGLIFList(Localizer localizedString);

} // namespace GeneratorCatalog
