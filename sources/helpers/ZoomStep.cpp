#include "ZoomStep.h"

#include <algorithm>
#include <cmath>

double zoomInStep(const QSizeF& size, bool gesture)
{
    constexpr double smallest = 1.0, largest = 300.0;
    const double sum = size.width() + size.height();
    if (!std::isfinite(sum))
        return sum > 0 ? largest : smallest;
    const double step = std::trunc(gesture ? sum / 200.0 * 0.5 : sum * 0.5 * 0.018);
    return std::clamp(step, smallest, largest);
}
