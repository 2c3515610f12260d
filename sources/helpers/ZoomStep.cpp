/*
 * Derives a zoom step from a picture's size: 1000 by 800 gives 4 for a gesture and 16 for a
 * command.
 */
#include "ZoomStep.h"

#include <algorithm>
#include <cmath>

double zoomInStep(const QSizeF& size, bool gesture)
{
    constexpr double largest = 300.0;
    const double sum = size.width() + size.height();
    if (!std::isfinite(sum) || sum <= 0.0)
        return 0.0;
    const double step = std::trunc(gesture ? sum / 200.0 * 0.5 : sum * 0.5 * 0.018);
    return std::min(step, largest);
}
