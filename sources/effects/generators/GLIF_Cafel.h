#pragma once

#include "GLIFGeneratorKinds.h"

#include <QImage>

#include <cstdint>
#include <vector>

// "Rags": a mosaic of squares or circles grown around spaced random centres. Every centre
// is drawn in every pass, the figures shrinking by the quality from one pass to the next,
// starting just beyond the largest gap between the centres; each centre keeps its colour,
// so the last passes leave each pixel roughly in the colour of its nearest centres.
class GLIF_Cafel : public GLIFPlainRasterGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_Cafel"); }

    // The most centres a run keeps.
    static constexpr std::int64_t maximumQuantity = 5001;

    // A centre of the last run: position (drawing coordinates, y up) and colour draw; a
    // centre that lay too close to an earlier one is rejected and holds −1 in all three.
    struct Centre {
        std::int64_t x, y, colour;
        bool rejected() const { return colour < 0; }
    };
    const std::vector<Centre>& centres() const { return _centres; }

    // The largest squared distance from a pixel (x, y) of a width × height picture to its
    // nearest kept centre, each pixel's distance capped at width × height.
    static std::int64_t largestGap(const std::vector<Centre>& centres, std::int64_t width, std::int64_t height);

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;
    bool drawCanvas(QPainter& painter, std::int64_t width, std::int64_t height) override;

private:
    QImage cafelGenerator(std::int64_t width, std::int64_t height, std::int64_t quantity, std::int64_t size,
                          std::int64_t quality, std::int64_t figure);
    void placeCentres(std::int64_t width, std::int64_t height, std::int64_t quantity, std::int64_t quality);

    std::int64_t _quantity = 10;
    std::int64_t _size = 0;
    std::int64_t _quality = 1;
    std::int64_t _idFigure = 0;
    std::vector<Centre> _centres;
};
