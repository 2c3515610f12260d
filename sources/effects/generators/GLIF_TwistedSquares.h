#pragma once

#include "GLIFGeneratorKinds.h"

#include <cstdint>

// "Spinning Squares": outlines of squares, each inscribed in the one before and turned
// by a fixed angle, in colours of the hue range. Draws no random numbers.
class GLIF_TwistedSquares : public GLIFVectorGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_TwistedSquares"); }
    void drawRect(QPainter& painter, const QRectF& rect) override;

    // Outlines the square of corner radius r turned by theta about (cx, cy).
    void rectangle(QPainter& painter, double radius, double theta, std::int64_t cx, std::int64_t cy, double hueStart,
                   double hueEnd);

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;

private:
    double _angleStep = 20.0;
    double _squareSize = 1.0;
};
