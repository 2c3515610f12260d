// Scaling by separable Lanczos resampling (three lobes): a horizontal pass, then a
// vertical one, over premultiplied working-space pixels. When shrinking, the kernel widens
// to 3 / scale source pixels so that it filters as well as it interpolates.
#pragma once

#include "imaging/CIImage.h"

namespace imaging {

// The Lanczos window L(x) = sinc(x) sinc(x / 3) for |x| < 3, else 0.
double lanczos3(double x);

// The input scaled by sx horizontally and sy vertically about the origin; the extent is
// the scaled extent rounded outwards to whole pixels. Weights are normalised over all taps,
// so taps outside the input (transparent) leave the edges partly transparent.
CIImagePtr lanczosScale(const CIImagePtr& input, double sx, double sy);

} // namespace imaging
