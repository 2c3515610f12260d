#pragma once

#include "GLIFGeneratorKinds.h"

#include <cstdint>

// "Sand-Glass": one of five formulas of the pixel position computed on a quarter of the
// picture and laid four times in mirror symmetry about the two centre lines. The levels
// (0 to 255) stay in the value buffer, so a change of the hue range only recolours them.
class GLIF_SandGlass : public GLIFCachedRasterGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_SandGlass"); }

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;
    PicturePtr generate(std::int64_t width, std::int64_t height) override;

private:
    PicturePtr sandGlassGeneratorWidth(std::int64_t width, std::int64_t height);
    void computeLevels(std::int64_t quarterWidth, std::int64_t quarterHeight);

    double _iFactor = 1.0;
    std::int64_t _shapesType = 0;
};
