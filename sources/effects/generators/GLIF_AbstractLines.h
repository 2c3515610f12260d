#pragma once

#include "GLIFGeneratorKinds.h"

#include <cstdint>

// "Divide Lines": up to twenty lines across the picture, each painting the two sides it
// divides the picture into in translucent colour-scheme colours, the later lines fainter;
// the lines themselves are drawn last with round caps in the outline colour.
class GLIF_AbstractLines : public GLIFVectorGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_AbstractLines"); }
    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;
    QString failureMessage() const override { return QStringLiteral("GLIF_abstractLines: can't generate"); }

private:
    std::int64_t _countLines = 6;
    std::int64_t _shapesType = 0;
    double _widthLine = 1.0;
};
