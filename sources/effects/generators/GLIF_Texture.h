#pragma once

#include "GLIFGeneratorKinds.h"

#include <cstdint>
#include <vector>

// "Star Dust": a random walk over one tile counts its visits; the counts, as fractions of
// the largest, are coloured by the colour scheme and the tile is repeated over the
// picture. The fractions stay in the value buffer, so a change of the scheme or the key
// hue only recolours them.
class GLIF_Texture : public GLIFCachedRasterGenerator {
public:
    // Starts without the need to compute: the first change test asks for it.
    GLIF_Texture() : GLIFCachedRasterGenerator(false) {}
    QString className() const override { return QStringLiteral("GLIF_Texture"); }

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;
    PicturePtr generate(std::int64_t width, std::int64_t height) override;

private:
    PicturePtr textureGeneratorWidth(std::int64_t width, std::int64_t height);
    void walk(std::int64_t w, std::int64_t h, std::int64_t x, std::int64_t y);

    std::int64_t _shapesType = 0;
    std::int64_t _nIter = 0;
    std::int64_t _iTile = 0;
    // The largest visit count of the last walk, by which its counts were divided.
    std::int64_t _largestCount = 0;
};
