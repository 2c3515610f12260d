// Porter-Duff operators shared by the compositing filters and CIImage's own compositing.
#pragma once

#include "imaging/CIImage.h"

namespace imaging {

// S over D: S + D * (1 - Sa) on premultiplied channels; extent the union of both.
CIImagePtr sourceOver(const CIImagePtr& source, const CIImagePtr& background);
// S + D on all four channels, unclamped; extent the union of both.
CIImagePtr addition(const CIImagePtr& source, const CIImagePtr& background);

} // namespace imaging
