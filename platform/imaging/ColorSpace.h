// Colour conversions between the program's pictures (sRGB-encoded) and the engine's
// working space (linear sRGB, premultiplied). Shared by the renderer and by every filter
// that needs the sRGB curve; the 8-bit paths go through tables made once per process.
#pragma once

#include "imaging/CIPixel.h"

#include <cstdint>

namespace imaging {

// The sRGB transfer curve and its inverse, mirrored for negative values (extended range).
float srgbToLinear(float encoded);
float linearToSrgb(float linear);

// Decoding of one 8-bit premultiplied pixel (r, g, b, a bytes) into the working space.
// With colour matching the colour is un-premultiplied, decoded from sRGB and
// premultiplied again; without it the bytes are only scaled to 0...1.
struct Decode8Table {
    // value[a * 256 + c]: the working-space premultiplied value of component c at alpha a.
    const float* value;
};
const Decode8Table& decodeTable(bool colorManaged);

inline CIPixel decodePixel8(const std::uint8_t* p, const Decode8Table& t)
{
    const float* row = t.value + (std::size_t(p[3]) << 8);
    return {row[p[0]], row[p[1]], row[p[2]], float(p[3]) * (1.0f / 255.0f)};
}

// Encoding of working-space pixels into 8-bit premultiplied bytes: alpha is clamped to
// 0...1, colour to 0...alpha (NaN gives 0), then, with colour matching, sRGB-encoded.
void encodeRow8(const CIPixel* src, int count, std::uint8_t* dst, bool colorManaged);
void decodeRow8(const std::uint8_t* src, int count, CIPixel* dst, bool colorManaged);

// Float pictures hold sRGB-encoded premultiplied values when colour matching is on and
// working-space values when it is off; extended values pass unclamped.
void encodeRowFloat(const CIPixel* src, int count, CIPixel* dst, bool colorManaged);
void decodeRowFloat(const CIPixel* src, int count, CIPixel* dst, bool colorManaged);

} // namespace imaging
