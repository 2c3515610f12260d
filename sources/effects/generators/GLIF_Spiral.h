#pragma once

#include "GLIFGeneratorKinds.h"

#include <cstdint>
#include <vector>

// "Spiral": rings of points around the centre, each coloured from 0 at its start through 1
// at the half turn and back, whose starting angle drifts from ring to ring by the factor,
// a random wind and the curvature. The values stay in the value buffer, so a change of the
// hue range or the background only recolours them.
class GLIF_Spiral : public GLIFCachedRasterGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_Spiral"); }

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;
    PicturePtr generate(std::int64_t width, std::int64_t height) override;

private:
    void computeRings(std::int64_t width, std::int64_t height);

    double _fFactor = 1.0;
    double _fRandomWind = 1.5;
    std::int64_t _iCurvature = 0;
};
