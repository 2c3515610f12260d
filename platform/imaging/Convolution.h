// Separable convolution, shared by every filter that blurs or sharpens with a kernel that
// splits into a horizontal and a vertical pass (box, Gaussian, ...).
#pragma once

#include "imaging/CIImage.h"
#include "imaging/CIRenderContext.h"

#include <vector>

namespace imaging {

// Convolves the premultiplied channels with `horizontal` along rows, then `vertical`
// along columns. Both have an odd number of weights and are centred (weight i applies to
// the pixel i - n/2 away). The extent grows by the two radii, so edges fade into the
// transparency around the picture, as the platform's blurs do; an infinite input stays
// infinite. Kernels wider than 4097 weights, or with an even size, give the empty image.
CIImagePtr convolveSeparable(const CIImagePtr& input, std::vector<float> horizontal, std::vector<float> vertical);

// The same convolution of rendered pixels: src covers rect grown by the two radii; the
// result goes to dst (stride in pixels). For nodes that convolve inside their own render.
void convolveSeparableInto(const PixelView& src, const PixelRect& rect, const std::vector<float>& horizontal,
                           const std::vector<float>& vertical, CIPixel* dst, std::ptrdiff_t stride);

// Normalised Gaussian weights for a standard deviation (at least one weight, radius
// ceil(3 sigma), at most 2048).
std::vector<float> gaussianWeights(double sigma);

// A box mean `width` pixels wide and high (odd), by running sums: the work per pixel does
// not depend on the width. The extent grows by (width - 1) / 2 on every side; transparency
// around the picture counts as zeros. Widths below 1 give the input itself; widths are
// limited to kMaxBoxWidth.
inline constexpr int kMaxBoxWidth = 4097;
CIImagePtr boxBlur(const CIImagePtr& input, int width);

// A Gaussian blur of standard deviation sigma whose work per pixel does not grow with
// sigma. Below twice kReducedGaussianSigma the weights of gaussianWeights are applied
// directly; beyond, the picture is reduced by the largest power of two k that leaves a
// deviation of at least kReducedGaussianSigma, in k x k box means, blurred there exactly
// with the remaining deviation, and enlarged back with bilinear interpolation (the box and
// the interpolation contribute variances k^2/12 and k^2/6). The content's extent grows by
// about 3 sigma; sigma is limited to kMaxGaussianSigma.
inline constexpr double kReducedGaussianSigma = 4.5;
inline constexpr double kMaxGaussianSigma = 16384.0;
CIImagePtr gaussianBlur(const CIImagePtr& input, double sigma);

// The picture reduced k times (k x k blocks aligned on multiples of k, averaged) and its
// inverse, bilinear enlargement k times (low-resolution pixel i has its centre at full
// resolution k * (i + 0.5)). Shared by the blurs that work at a reduced size.
CIImagePtr reduceByBoxes(const CIImagePtr& input, int k);
CIImagePtr enlargeLinearly(const CIImagePtr& input, int k);

// The same pixels with another extent: what lies outside it is cut off, and a larger one
// reports transparent margins (the platform's blurs declare such margins).
CIImagePtr withExtent(const CIImagePtr& input, const QRectF& extent);

} // namespace imaging
