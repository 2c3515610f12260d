#pragma once

#include "GLIFGeneratorKinds.h"

#include <QColor>

#include <array>
#include <cstdint>

// "Hilbert Curve": a Hilbert curve of order 3 to 9 over the picture, drawn as strokes of
// three segments in four colour-scheme colours that take turns along the curve.
class GLIF_HilbertCurve : public GLIFVectorGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_HilbertCurve"); }
    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;

private:
    std::int64_t _curveRange = 7;
    double _cupSize = 5.0;
    std::int64_t _typeCaps = 0;
};

// The pen, step and colour cycle of one drawing of the curve, shared by its four
// mutually recursive routines.
struct GLIFHilbertState {
    QPainter* painter = nullptr;
    std::int64_t currX = 0;
    std::int64_t currY = 0;
    std::int64_t u = 1;       // the length of one segment
    std::int64_t stDelta = 0; // how far each segment reaches past both of its ends
    double stWidthLine = 1;
    Qt::PenCapStyle stTypeCaps = Qt::FlatCap;
    std::array<QColor, 4> arColor;
    std::int64_t iPointer = 0;
    QColor current;
};
