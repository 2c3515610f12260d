#pragma once

#include "graphics/Picture.h"

#include <QImage>

#include <cstdint>
#include <vector>

class GLIFCoreObject;

// The bitmaps of the raster generators: 8-bit red, green, blue and alpha, premultiplied,
// row 0 at the top, pixels written straight into the bytes.
namespace GLIFRaster {

// A bitmap of that size: transparent, or with its pixels left unset for a caller that
// writes every one of them (which saves a pass over the memory).
enum class Start { Transparent, Unset };
QImage makeBitmap(std::int64_t width, std::int64_t height, Start start = Start::Transparent);

// Which entries of a value buffer stand for "no value": their pixels come out transparent.
enum class Unvalued {
    None,        // every entry is a position in the hue range
    AboveOne,    // entries above 1 (the no-value marker)
    NotPositive, // entries above 1, and those of 0 or below
};

// The value the generators that leave pixels without a value fill their buffer with:
// every byte 0x40, which reads as 32.50196078431372.
double noValueMarker();

// Writes every pixel (x, y) of the bitmap from the buffer entry x × height + y, a
// position in the hue range lo..hi, or `unvaluedPixel` (a packed pixel; transparent
// unless given) for an entry without value, in parallel over tiles; the bitmap's earlier
// pixels do not matter. The buffer holds one entry per pixel of the bitmap.
void colourise(QImage& bitmap, const std::vector<double>& values, double lo, double hi, Unvalued unvalued,
               std::uint32_t unvaluedPixel = 0);

// The packed pixel that filling with the generator's background leaves on a canvas
// bitmap; transparent when its background is off. Colourising with it gives, in one
// pass, the picture pictureOnBackground() lays (the hue pixels are opaque).
std::uint32_t backgroundPixel(const GLIFCoreObject& generator);

// The finished picture: the bitmap as it is, or laid by source-over on the generator's
// background (when its background is on). Null when a bitmap could not be allocated.
PicturePtr picture(const QImage& bitmap);
PicturePtr pictureOnBackground(const QImage& bitmap, const GLIFCoreObject& generator);

} // namespace GLIFRaster
