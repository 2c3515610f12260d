#pragma once

#include "GLIFGeneratorKinds.h"

#include <QImage>

#include <cstdint>

// "Circle Interference": a tile of hue bands of x² + y² (or x² − y²) around its four
// corners, made of one quarter turned four times about the tile's centre, repeated over
// the picture from its lower left corner. No random numbers.
class GLIF_CircleRipples : public GLIFPlainRasterGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_CircleRipples"); }

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;
    bool drawCanvas(QPainter& painter, std::int64_t width, std::int64_t height) override;

private:
    std::int64_t _nResolution = 1;
    std::int64_t _dSize = 1;
    std::int64_t _GLIFType = 0;
    std::int64_t _koef = 2;
};

// The picture of width × height: tiles of 2S × 2S whose quarter holds cells of
// resolution × resolution pixels, the cell at (x, y) coloured at the position
// ((|x² ± y²| div K) mod S)/S of the hue range lo..hi. Null when S or K is below 1 or the
// bitmap cannot be made.
QImage drawCircleRipples(std::int64_t width, std::int64_t height, double quarterSide, std::int64_t resolution,
                         double lo, double hi, std::int64_t divisor, std::int64_t type);
