#pragma once

#include "GLIFGeneratorKinds.h"

#include <cstdint>

// "Flying Lines": the trail of a segment whose two ends fly across the picture and
// bounce off its edges, its colour sweeping the hue range.
class GLIF_FlashLines : public GLIFVectorGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_FlashLines"); }
    void drawRect(QPainter& painter, const QRectF& rect) override;

    // `count` segments on a width × height picture.
    void drawFlashLines(QPainter& painter, std::int64_t width, std::int64_t height, std::int64_t count,
                        double lineWidth, double hueStart, double hueEnd);

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;

private:
    std::int64_t _curveRange = 1000;
    double _widthLine = 1.0;
};
