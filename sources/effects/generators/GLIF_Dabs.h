#pragma once

#include "GLIFGeneratorKinds.h"

#include "graphics/Picture.h"

#include <cstdint>

// "Brushes": copies of a brush picture, scaled, tinted in colours of the scheme, turned a
// little about a chosen angle and scattered over the picture. The brush comes with the
// attributes ("GLIFBrush"); without one there is no picture.
class GLIF_Dabs : public GLIFPlainRasterGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_Dabs"); }

    // The spread of the turn about the chosen angle, in degrees.
    static constexpr std::int64_t angleAmplitude = 20;

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;
    bool drawCanvas(QPainter& painter, std::int64_t width, std::int64_t height) override;

private:
    bool dabsGeneratorWidth(QPainter& painter, std::int64_t width, std::int64_t height);

    std::int64_t _countDabs = 10;
    std::int64_t _scale = 20;
    std::int64_t _angle = 0;
    std::int64_t _dabsType = 1;
    std::int64_t _angleAmplitude = angleAmplitude;
    PicturePtr _brush;
};
