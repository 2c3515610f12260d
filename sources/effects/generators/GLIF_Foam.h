#pragma once

#include "GLIFGeneratorKinds.h"

#include <cstdint>
#include <vector>

// "Atoms": circles or squares at random centres with random radii, drawn as layers that
// shrink by the quality from layer to layer, each layer one step further through the
// colour scheme.
class GLIF_Foam : public GLIFPlainRasterGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_Foam"); }

    // The most centres a run keeps.
    static constexpr std::int64_t maximumQuantity = 5001;

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;
    bool drawCanvas(QPainter& painter, std::int64_t width, std::int64_t height) override;

private:
    void foamGenerator(QPainter& painter, std::int64_t width, std::int64_t height, std::int64_t quantity,
                       std::int64_t size, std::int64_t quality, std::int64_t figure);

    std::int64_t _quantity = 300;
    std::int64_t _size = 62;
    std::int64_t _quality = 2;
    std::int64_t _idFigure = 0;
};
