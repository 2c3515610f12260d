// The halftone screens as plain functions: ink coverage per pixel from the linear luma
// (or from the CMYK separation), on a screen of period `width` turned by `angle`.
#pragma once

#include "imaging/CIImage.h"

namespace imaging::halftone {

struct Screen {
    double cx = 150, cy = 150, width = 6, angle = 0, sharpness = 0.7;
};

CIImagePtr dotScreen(const CIImagePtr& image, const Screen& screen);
CIImagePtr lineScreen(const CIImagePtr& image, const Screen& screen);
CIImagePtr hatchedScreen(const CIImagePtr& image, const Screen& screen);
CIImagePtr circularScreen(const CIImagePtr& image, const Screen& screen);
CIImagePtr cmykHalftone(const CIImagePtr& image, const Screen& screen, double gcr, double ucr);

} // namespace imaging::halftone
