#pragma once

#include "GLIFColorScheme.h"
#include "GLIFGeneratorKinds.h"

#include <cstdint>

// "Color Bars": parallel bars of random width in colour-scheme colours across the whole
// picture, turned by an angle and outlined in the outline colour.
class GLIF_ColourBars : public GLIFVectorGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_ColourBars"); }
    void drawRect(QPainter& painter, const QRectF& rect) override;

    // The bars of a width × height picture with bars about `size` wide, turned by `angle`
    // degrees (clockwise for a positive angle), their widths spread by `difference`.
    void drawColourBars(QPainter& painter, std::int64_t width, std::int64_t height, std::int64_t size,
                        CIFColorScheme scheme, double angle, double difference, double lineWidth, double keyHue);

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;

private:
    std::int64_t _nSize = 5;
    double _fAngle = 17.0;
    double _difference = 1.0;
    double _widthLine = 1.0;
};
