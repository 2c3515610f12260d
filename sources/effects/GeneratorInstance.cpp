/*
 * Resolves a class name to the one kept generator and passes the run or query on to it. Every
 * public call here goes through GLIFSmartInstanceFromName first, so the raw pointer it returns
 * holds only until a call names another class.
 */
#include "GeneratorInstance.h"

#include "GLIFColorScheme.h"
#include "GLIFGeneratorClasses.h"

#include <QDebug>

#include <cmath>

GLIFCoreObject* GeneratorInstance::GLIFSmartInstanceFromName(const QString& className)
{
    if (_GLIFGeneratorInstance && _GLIFGeneratorInstance->className() == className)
        return _GLIFGeneratorInstance.get();
    // The old generator is destroyed before the new one is made, so the two never exist together,
    // and a failed lookup leaves null.
    _GLIFGeneratorInstance.reset();
    _GLIFGeneratorInstance = GLIFGeneratorClasses::make(className);
    if (!_GLIFGeneratorInstance)
        qWarning().noquote() << QStringLiteral("can't instantiate class '%1'").arg(className);
    return _GLIFGeneratorInstance.get();
}

PicturePtr GeneratorInstance::CIFGenerateLayer(const QString& className, const QVariantMap& attributes, QSizeF size)
{
    GLIFCoreObject* generator = GLIFSmartInstanceFromName(className);
    if (!generator)
        return nullptr;
    // Checked before truncation because C++ does not define the conversion of NaN or infinity to
    // an integer. By now the kept generator may already have been replaced.
    if (!std::isfinite(size.width()) || !std::isfinite(size.height())) {
        qWarning().noquote() << QStringLiteral("%1: no picture of a size that is no number").arg(className);
        return nullptr;
    }
    // The null picture marks a run by size; 640.9 by 480.2 becomes 640 by 480.
    return generator->GLIFOutputImage(nullptr, truncToInt64(size.width()), truncToInt64(size.height()), attributes);
}

PicturePtr GeneratorInstance::CIFGenerateLayer(const QString& className, const QVariantMap& attributes,
                                               const Picture& image)
{
    GLIFCoreObject* generator = GLIFSmartInstanceFromName(className);
    if (!generator)
        return nullptr;
    // Here the picture supplies the size, so both sides are passed as 0.
    return generator->GLIFOutputImage(&image, 0, 0, attributes);
}

std::optional<QStringList> GeneratorInstance::queryInputKeys(const QString& className)
{
    if (GLIFCoreObject* generator = GLIFSmartInstanceFromName(className))
        return generator->GLIFQueryInputKeys();
    // Keeps an unknown class distinct from a generator that reports an empty list.
    return std::nullopt;
}

std::optional<QStringList> GeneratorInstance::queryOutputKeys(const QString& className)
{
    if (GLIFCoreObject* generator = GLIFSmartInstanceFromName(className))
        return generator->GLIFQueryOutputKeys();
    return std::nullopt;
}

std::optional<QVariantMap> GeneratorInstance::queryAttributes(const QString& className)
{
    if (GLIFCoreObject* generator = GLIFSmartInstanceFromName(className))
        return generator->GLIFQueryAttributes();
    return std::nullopt;
}
