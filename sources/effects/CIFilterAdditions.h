#pragma once

#include "imaging/CIFilter.h"

#include <QVariantMap>

namespace lumitrope {

// The filter's attribute dictionary as the whole program reads it, with the corrections
// for filters whose own descriptions mislead the parameter panel:
// - CIColorCrossPolynomial: its untyped vector inputs are described as rectangles with the
//   default (0, 1, 0, 0), so the panel offers four fields for them;
// - CIVignette: the intensity ranges from -10 to 10.
// The corrected dictionary made last is kept (one entry for the process), so asking again
// for the same filter answers the same copy; asking for any other filter forgets it. The
// filter's own dictionaries are never changed. Main thread only.
QVariantMap fixedAttributes(const CIFilter& filter);

} // namespace lumitrope
