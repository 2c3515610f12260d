#pragma once

#include "GLIFGeneratorKinds.h"

#include <cstdint>

// "Shapes": 20 rectangles, 20 circles or 10 free curved shapes scattered over the
// picture, alternately outlined and filled, with random line widths and opacities.
class GLIF_Shapes : public GLIFVectorGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_Shapes"); }
    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;

private:
    void drawRectangles(QPainter& painter, std::int64_t Wi, std::int64_t Hi) const;
    void drawCircles(QPainter& painter, std::int64_t Wi, std::int64_t Hi) const;
    void drawCurvedShapes(QPainter& painter, std::int64_t Wi, std::int64_t Hi) const;

    std::int64_t _shapesType = 0;
};
