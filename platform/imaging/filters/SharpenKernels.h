// The sharpening operations as plain functions, for the sharpen filters and the stylize
// filters built on them.
#pragma once

#include "imaging/CIImage.h"

namespace imaging::sharpen {

// The luma's detail above a Gaussian of `radius` times sharpness, added to every colour
// channel (premultiplied); alpha unchanged.
CIImagePtr sharpenLuminance(const CIImagePtr& image, double sharpness, double radius);
// in + intensity * (in - Gaussian(in, radius)) on every channel, the blur reading the
// picture's edge pixels repeated outwards.
CIImagePtr unsharpMask(const CIImagePtr& image, double radius, double intensity);

} // namespace imaging::sharpen
