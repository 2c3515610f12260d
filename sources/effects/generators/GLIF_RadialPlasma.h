#pragma once

#include "GLIFGeneratorKinds.h"

#include <cstdint>
#include <vector>

// A direction of the rings' arc subdivision: every ring splits its quarters at the same
// angles, so their cosines and sines are worked out once.
struct GLIFArcDirection {
    double cosine, sine;
};
struct GLIFArcNode;

// "Radial Distortion": random levels spreading out from the centre, first along the two
// axes by midpoint subdivision, then ring by ring. Pixels no ring reaches stay without a
// value and show the background.
class GLIF_RadialPlasma : public GLIFCachedRasterGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_RadialPlasma"); }

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;
    PicturePtr generate(std::int64_t width, std::int64_t height) override;

private:
    struct Point {
        std::int64_t x, y;
    };

    // One computing run: grows the levels ring by ring from the centre into the value buffer.
    void radialPlasmaGeneratorWidth();
    void LineOut(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    static double Distance(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    std::int64_t RandOf(std::int64_t level, double distance);
    std::int64_t GetPixelAtX(std::int64_t x, std::int64_t y) const;
    void PutPixelAtX(std::int64_t x, std::int64_t y, std::int64_t level);
    using Direction = GLIFArcDirection;
    using ArcNode = GLIFArcNode;
    // One arc of a ring between two directions whose points are already known; `node`
    // is the arc's middle in the subdivision tree of its quarter.
    void RoundOutAng1(int node, const ArcNode* tree, Point atAlpha, Point atBeta, double radius);
    Point pointAt(Direction direction, double radius) const;
    static std::int64_t FindX(Direction direction, double radius);
    static std::int64_t FindY(Direction direction, double radius);

    double _fadeOut = 0;
    double _roughness = 10.0;
    std::int64_t _iHeight = 0;
    std::int64_t _iWeight = 0;
    std::int64_t _centreX = 0;
    std::int64_t _centreY = 0;
    // The level grid of one computing run: 1 to 255 for a set pixel, 0 for one not set yet.
    std::vector<std::uint8_t> screen;
    std::int64_t _sizeOfBuffer = 0;
};
