#pragma once

#include "GLIFGeneratorKinds.h"

#include <QPoint>

#include <array>
#include <cstdint>
#include <vector>

// "Triangles": one triangle larger than the picture, split at random points into the
// three triangles that join each point to the corners of the triangle holding it, then
// filled in list order in colours stepping through the colour scheme and outlined.
class GLIF_Triangles : public GLIFVectorGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_Triangles"); }
    void drawRect(QPainter& painter, const QRectF& rect) override;

    // The triangles of a run: corners as indices into the point table, in list order.
    struct Triangulation {
        std::vector<QPoint> points;
        std::vector<std::array<std::size_t, 3>> triangles;
    };
    // Places count − 1 random points in a width × height picture (two draws each).
    static Triangulation triangulate(std::int64_t count, std::int64_t width, std::int64_t height);

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;

private:
    std::int64_t _nTriangle = 7;
    double _widthLine = 3.0;
};
