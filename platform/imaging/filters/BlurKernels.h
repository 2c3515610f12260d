// The blurs as plain functions, for the blur filters and for the stylize filters built on
// them. Every radius is bounded here, so hostile values mean bounded work.
#pragma once

#include "imaging/CIImage.h"

namespace imaging::blurs {

// The box width the platform uses for a radius: the largest odd integer not above it.
int boxWidth(double radius);
CIImagePtr discBlur(const CIImagePtr& image, double radius);
// A Gaussian along the direction `angle` with standard deviation `sigma`, in stages whose
// tap spacing grows with the deviation already reached, so the taps per pixel stay bounded.
CIImagePtr motionBlur(const CIImagePtr& image, double sigma, double angle);
CIImagePtr medianOf3x3(const CIImagePtr& image);
// Blur that follows a mask: the picture blurred by sigma = radius * mask (the mask's luma,
// 0 ... 1), between precomputed levels.
CIImagePtr maskedVariableBlur(const CIImagePtr& image, const CIImagePtr& mask, double radius);
CIImagePtr noiseReduction(const CIImagePtr& image, double noiseLevel, double sharpness);
CIImagePtr zoomBlur(const CIImagePtr& image, double cx, double cy, double amount);

// The platform's extent of a motion blur: each axis grows by the projection of 6 sigma,
// rounded to a multiple of 8 pixels.
QRectF motionExtent(const QRectF& extent, double sigma, double angle);

} // namespace imaging::blurs
