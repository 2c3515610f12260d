/*
 * Forwards each query and each run to a single GeneratorInstance, so they all share its kept
 * generator: asking for the keys of another class between two runs discards the generator the
 * first run used.
 */
#pragma once

#include "GeneratorInstance.h"
#include "IGeneratorFactory.h"

// The program's generators behind the engine's generator side, through the one kept
// generator instance.
class GLIFGeneratorFactory : public IGeneratorFactory {
public:
    std::optional<QStringList> queryInputKeys(const QString& className) override
    {
        return instance_.queryInputKeys(className);
    }
    std::optional<QStringList> queryOutputKeys(const QString& className) override
    {
        return instance_.queryOutputKeys(className);
    }
    std::optional<QVariantMap> queryAttributes(const QString& className) override
    {
        return instance_.queryAttributes(className);
    }
    PicturePtr generateLayer(const QString& className, const QVariantMap& attributes, QSizeF size) override
    {
        return instance_.CIFGenerateLayer(className, attributes, size);
    }
    PicturePtr generateLayer(const QString& className, const QVariantMap& attributes, const Picture& image) override
    {
        return instance_.CIFGenerateLayer(className, attributes, image);
    }

private:
    // Held by value, so the kept generator ends with the factory; its unique ownership also makes
    // the factory impossible to copy.
    GeneratorInstance instance_;
};
