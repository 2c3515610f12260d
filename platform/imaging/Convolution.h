// Separable convolution, shared by every filter that blurs or sharpens with a kernel that
// splits into a horizontal and a vertical pass (box, Gaussian, ...).
#pragma once

#include "imaging/CIImage.h"

#include <vector>

namespace imaging {

// Convolves the premultiplied channels with `horizontal` along rows, then `vertical`
// along columns. Both have an odd number of weights and are centred (weight i applies to
// the pixel i - n/2 away). The extent grows by the two radii, so edges fade into the
// transparency around the picture, as the platform's blurs do; an infinite input stays
// infinite. Kernels wider than 4097 weights, or with an even size, give the empty image.
CIImagePtr convolveSeparable(const CIImagePtr& input, std::vector<float> horizontal, std::vector<float> vertical);

// Normalised Gaussian weights for a standard deviation (at least one weight, radius
// ceil(3 sigma), at most 2048).
std::vector<float> gaussianWeights(double sigma);

} // namespace imaging
