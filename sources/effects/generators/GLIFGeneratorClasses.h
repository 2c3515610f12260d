#pragma once

#include "GLIFCoreObject.h"

#include <QString>
#include <QStringList>

#include <memory>

// The generator classes by name: the engine makes a generator from the identifier of
// its catalogue entry, which is the class name.
namespace GLIFGeneratorClasses {

// A new generator of that class, or none when no generator class has that name.
std::unique_ptr<GLIFCoreObject> make(const QString& className);

// The names of every generator class that make() knows.
QStringList names();

} // namespace GLIFGeneratorClasses
