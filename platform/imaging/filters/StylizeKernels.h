// The stylize operations as plain functions (StylizeKernels.cpp, CellKernels.cpp), for the
// stylize filters and for the filters built on one another.
#pragma once

#include "imaging/CIColor.h"
#include "imaging/CIImage.h"

#include <array>

namespace imaging::stylize {

enum class MaskChannel { Alpha, Green };
CIImagePtr blendWithMask(const CIImagePtr& image, const CIImagePtr& background, const CIImagePtr& mask,
                         MaskChannel channel);
// in + intensity * (screen(in, blur) - in), or with multiply for gloom.
enum class Glow { Bloom, Gloom };
CIImagePtr glow(const CIImagePtr& image, double radius, double intensity, Glow kind);

// Opaque grey heights rising from 0 at the mask's edge inwards over about `radius`.
CIImagePtr heightFieldFromMask(const CIImagePtr& mask, double radius);
// The height field shaded by the lit sphere of `shading`, read where the surface normal points.
CIImagePtr shadedMaterial(const CIImagePtr& heights, const CIImagePtr& shading, double scale);

CIImagePtr edges(const CIImagePtr& image, double intensity);
CIImagePtr edgeWork(const CIImagePtr& image, double radius);
struct LineOverlayValues {
    double noiseLevel = 0.07, sharpness = 0.71, edgeIntensity = 1.0, threshold = 0.1, contrast = 50.0;
};
// Black lines on transparency where the noise-reduced picture's luma changes.
CIImagePtr lineOverlay(const CIImagePtr& image, const LineOverlayValues& values);

CIImagePtr highlightShadowAdjust(const CIImagePtr& image, double radius, double shadow, double highlight);

struct SpotColorRange {
    CIColor center, replacement;
    double closeness = 0.0, contrast = 0.0;
};
CIImagePtr spotColor(const CIImagePtr& image, const std::array<SpotColorRange, 3>& ranges);

struct SpotLightValues {
    double position[3] = {400, 600, 150};
    double pointsAt[3] = {200, 200, 0};
    double brightness = 3.0, concentration = 0.1;
    CIColor color{1, 1, 1, 1};
};
CIImagePtr spotLight(const CIImagePtr& image, const SpotLightValues& values);

struct DepthOfFieldValues {
    double x0 = 0, y0 = 300, x1 = 300, y1 = 300;
    double saturation = 1.5, unsharpRadius = 2.5, unsharpIntensity = 0.5, radius = 6.0;
};
CIImagePtr depthOfField(const CIImagePtr& image, const DepthOfFieldValues& values);

// Cell effects (CellKernels.cpp). Cells are at most kMaxCellSize pixels.
inline constexpr double kMaxCellSize = 8192.0;
CIImagePtr pixellate(const CIImagePtr& image, double cx, double cy, double scale);
CIImagePtr hexagonalPixellate(const CIImagePtr& image, double cx, double cy, double scale);
CIImagePtr crystallize(const CIImagePtr& image, double cx, double cy, double radius);
CIImagePtr pointillize(const CIImagePtr& image, double cx, double cy, double radius);

} // namespace imaging::stylize
