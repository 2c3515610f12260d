/*
 * Turns a class name into a new generator through one constant table that pairs names with factory
 * functions. make() searches the table and names() lists it, so a name that names() returns is one
 * that make() accepts. A new generator class needs its header included here and a row in the
 * table; the two functions then pick it up unchanged.
 */
#include "GLIFGeneratorClasses.h"

#include "GLIF_AbstractLines.h"
#include "GLIF_ColourBars.h"
#include "GLIF_FlashLines.h"
#include "GLIF_HilbertCurve.h"
#include "GLIF_Parquet.h"
#include "GLIF_Plasma.h"
#include "GLIF_RadialPlasma.h"
#include "GLIF_Shapes.h"
#include "GLIF_StarField.h"
#include "GLIF_Triangles.h"
#include "GLIF_TwistPolygons.h"
#include "GLIF_TwistedSquares.h"
#include "GLIF_Biomorph.h"
#include "GLIF_Cafel.h"
#include "GLIF_CircleRipples.h"
#include "GLIF_Dabs.h"
#include "GLIF_Foam.h"
#include "GLIF_SandGlass.h"
#include "GLIF_Spiral.h"
#include "GLIF_Texture.h"

namespace {

struct GeneratorClass {
    const char* name;
    std::unique_ptr<GLIFCoreObject> (*make)();
};

// A function pointer needs one exact signature, so this wrapper converts the new object to a base
// class pointer. Deleting through that pointer works because GLIFCoreObject has a virtual
// destructor.
template <class Generator>
std::unique_ptr<GLIFCoreObject> makeGenerator()
{
    return std::make_unique<Generator>();
}

// The compiler checks the type in a row but not its string, so a misspelt name only shows when
// make() finds no match. The row order is the order of names().
const GeneratorClass generatorClasses[] = {
    {"GLIF_Plasma", &makeGenerator<GLIF_Plasma>},
    {"GLIF_RadialPlasma", &makeGenerator<GLIF_RadialPlasma>},
    {"GLIF_AbstractLines", &makeGenerator<GLIF_AbstractLines>},
    {"GLIF_ColourBars", &makeGenerator<GLIF_ColourBars>},
    {"GLIF_FlashLines", &makeGenerator<GLIF_FlashLines>},
    {"GLIF_HilbertCurve", &makeGenerator<GLIF_HilbertCurve>},
    {"GLIF_Parquet", &makeGenerator<GLIF_Parquet>},
    {"GLIF_TwistPolygons", &makeGenerator<GLIF_TwistPolygons>},
    {"GLIF_TwistedSquares", &makeGenerator<GLIF_TwistedSquares>},
    {"GLIF_Shapes", &makeGenerator<GLIF_Shapes>},
    {"GLIF_StarField", &makeGenerator<GLIF_StarField>},
    {"GLIF_Triangles", &makeGenerator<GLIF_Triangles>},
    {"GLIF_Biomorph", &makeGenerator<GLIF_Biomorph>},
    {"GLIF_Cafel", &makeGenerator<GLIF_Cafel>},
    {"GLIF_CircleRipples", &makeGenerator<GLIF_CircleRipples>},
    {"GLIF_Dabs", &makeGenerator<GLIF_Dabs>},
    {"GLIF_Foam", &makeGenerator<GLIF_Foam>},
    {"GLIF_SandGlass", &makeGenerator<GLIF_SandGlass>},
    {"GLIF_Spiral", &makeGenerator<GLIF_Spiral>},
    {"GLIF_Texture", &makeGenerator<GLIF_Texture>},
};

} // namespace

namespace GLIFGeneratorClasses {

// Compares the whole name with case, so "glif_plasma" finds nothing. Each successful call builds a
// separate object that the caller owns.
std::unique_ptr<GLIFCoreObject> make(const QString& className)
{
    for (const GeneratorClass& generatorClass : generatorClasses)
        if (className == QLatin1String(generatorClass.name))
            return generatorClass.make();
    return nullptr;
}

QStringList names()
{
    QStringList result;
    for (const GeneratorClass& generatorClass : generatorClasses)
        result << QString::fromLatin1(generatorClass.name);
    return result;
}

} // namespace GLIFGeneratorClasses
