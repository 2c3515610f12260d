#pragma once

#include "GLIFColorScheme.h"
#include "GLIFGeneratorKinds.h"

#include <QPainterPath>

#include <cstdint>

// "Gathering": many small figures scattered over the picture (rings of ovals or squares,
// stars), each turned by a random angle about its box's corner, in colour-scheme colours.
class GLIF_StarField : public GLIFVectorGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_StarField"); }
    void drawRect(QPainter& painter, const QRectF& rect) override;

    void drawStarField(QPainter& painter, std::int64_t width, std::int64_t height, std::int64_t density,
                       std::int64_t size, std::int64_t type, double keyHue, CIFColorScheme scheme, std::int64_t count);

    // Closed paths in the box (x, y, w, h). A star of max(n, 2) points whose inner points
    // lie `ratio` half-heights from the centre; a regular polygon of max(n, 3) corners in
    // the box's ellipse; the same with turns that vary by a draw per corner.
    static QPainterPath PathStar(double x, double y, double w, double h, double ratio, std::int64_t n);
    static QPainterPath PathPolygon(double x, double y, double w, double h, double ratio, std::int64_t n);
    static QPainterPath PathHaosPolygon(double x, double y, double w, double h, double ratio, std::int64_t n);

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;

private:
    // A key that is absent keeps the value of the run before.
    std::int64_t _density = 350;
    std::int64_t _nSize = 50;
    std::int64_t _shapesType = 0;
    std::int64_t _iCount = 1;
};
