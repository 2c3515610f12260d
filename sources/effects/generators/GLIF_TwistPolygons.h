#pragma once

#include "GLIFGeneratorKinds.h"

#include <cstdint>
#include <optional>

// "Spinning Polygons": a regular polygon, then ever smaller ones whose corners slide
// along the edges of the one before, in colours stepping through the hue range. Draws
// no random numbers.
class GLIF_TwistPolygons : public GLIFVectorGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_TwistPolygons"); }
    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;
    QString failureMessage() const override { return QStringLiteral("GLIF_PolygonSquares: can't generate"); }

private:
    std::int64_t _countAngle = 8;
    std::int64_t _countCircle = 150;
    std::int64_t _deltaPercent = 10;
    std::optional<double> _radius; // none: half the smaller side
};
