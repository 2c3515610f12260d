#pragma once

#include "GLIFGeneratorKinds.h"

#include <cstdint>

// "Biology": an escape-time picture of the iteration z ← z⁴ + c over the plane around the
// picture's centre. Points that escape along the real axis (or very far along the
// imaginary one) take 1/n for n steps; the others stay without value and show the
// background. The values stay in the value buffer, so a change of the hue range or the
// background only recolours them.
class GLIF_Biomorph : public GLIFCachedRasterGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_Biomorph"); }

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;
    PicturePtr generate(std::int64_t width, std::int64_t height) override;

private:
    void drawBiomorph(std::int64_t width, std::int64_t height, std::int64_t resolution, double cReal, double cImag);

    std::int64_t _iResolution = 2;
    double _dCReal = 1.00003;
    double _dCImag = 1.01828;
};
