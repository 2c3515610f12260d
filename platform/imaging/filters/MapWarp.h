// Warps whose source positions come from a second picture, a map read at each output
// pixel: the displacement distortion (the map's red and green move the sample) and the
// glass distortion (the slope of the map's luma moves it).
#pragma once

#include "imaging/CIImage.h"

namespace imaging {

struct MapWarpParams {
    enum class Kind { Displacement, LumaSlope };
    Kind kind = Kind::Displacement;
    double scale = 0;
    // How far a sample usually moves (used to plan a render; farther reads still work).
    double reach = 0;
};

// The input sampled at the positions the map gives; extent that of the input.
CIImagePtr mapWarp(const CIImagePtr& input, const CIImagePtr& map, const MapWarpParams& params);

} // namespace imaging
