#pragma once

#include "GLIFGeneratorKinds.h"

#include <cstdint>

// "Bricks": the picture tiled with cells, each filled with nested rectangles or with
// bands along its diagonal in colour-scheme colours. Draws no random numbers.
class GLIF_Parquet : public GLIFVectorGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_Parquet"); }
    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;

private:
    std::int64_t _cellWidth = 50;
    std::int64_t _cellHeight = 30;
    std::int64_t _dencity = 90;
    std::int64_t _idFigure = 0;
};
