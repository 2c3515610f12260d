#include "GLIFGeneratorClasses.h"

#include "GLIF_Plasma.h"
#include "GLIF_RadialPlasma.h"

namespace {

struct GeneratorClass {
    const char* name;
    std::unique_ptr<GLIFCoreObject> (*make)();
};

template <class Generator>
std::unique_ptr<GLIFCoreObject> makeGenerator()
{
    return std::make_unique<Generator>();
}

const GeneratorClass generatorClasses[] = {
    {"GLIF_Plasma", &makeGenerator<GLIF_Plasma>},
    {"GLIF_RadialPlasma", &makeGenerator<GLIF_RadialPlasma>},
};

} // namespace

namespace GLIFGeneratorClasses {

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
