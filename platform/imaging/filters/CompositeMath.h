// Per-pixel math of the two-image compositing filters: the blend modes, the Porter-Duff
// operators and the component-wise operators.
//
// S is the input (source) image, D the background; both premultiplied linear CIPixel at the
// same position, clear (0, 0, 0, 0) outside their extents. Blend modes use the PDF basic
// compositing formula with a blend function B of the straight colours cb = D/Da, cs = S/Sa:
//   R.rgb = (1 - Da) S.rgb + (1 - Sa) D.rgb + Sa Da B(cb, cs),   R.a = Sa + Da - Sa Da,
// so each image shows unchanged where the other is clear. The non-separable modes (hue,
// saturation, color, luminosity) use the PDF helpers with Lum = 0.3 r + 0.59 g + 0.11 b.
#pragma once

#include "imaging/CIPixel.h"

namespace imaging::pixelmath {

enum class CompositeOperation {
    // Blend modes (PDF formula).
    Color,
    ColorBurn,
    ColorDodge,
    Darken,
    Difference,
    Divide,        // background / input, at most 1
    Exclusion,
    HardLight,
    Hue,
    Lighten,
    LinearBurn,    // cb + cs - 1, at least 0
    LinearDodge,   // cb + cs, at most 1
    Luminosity,
    Multiply,
    Overlay,
    PinLight,
    Saturation,
    Screen,
    SoftLight,
    Subtract,      // background - input, at least 0
    // Operators on the four premultiplied components.
    Maximum,             // max(S, D)
    Minimum,             // min(S, D)
    MultiplyCompositing, // S D
    SourceAtop,          // S Da + D (1 - Sa), alpha Da
    SourceIn,            // S Da
    SourceOut,           // S (1 - Da)
};

// out may alias source or background.
void composite(CompositeOperation op, const CIPixel* source, const CIPixel* background, CIPixel* out,
               int count);

} // namespace imaging::pixelmath
