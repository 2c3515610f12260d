#include "EditorZoom.h"

#include <algorithm>
#include <cmath>

namespace EditorZoom {

double clampScaleFactor(double scale, double current)
{
    if (std::isnan(scale))
        return current;
    return std::min(maximumScaleFactor, std::max(minimumScaleFactor, scale));
}

double scaleForSliderValue(qint64 value, double sliderMax)
{
    if (!(sliderMax > 0) || !std::isfinite(sliderMax))
        return 1.0;
    const double t = 1.0 + std::abs(static_cast<double>(value)) * 7.0 / sliderMax;
    return value > 0 ? t : 1.0 / t;
}

qint64 sliderValueForScaleValue(double scale, double sliderMax)
{
    if (!(scale > 0) || !std::isfinite(scale) || !(sliderMax > 0) || !std::isfinite(sliderMax))
        return 0;
    // Truncation toward zero, forgiving the rounding of the zoom's own arithmetic: the zoom
    // of a slider position maps back to that same position.
    constexpr double tolerance = 1e-9;
    const double position = scale < 1.0 ? -std::trunc(sliderMax * (1.0 / scale - 1.0) / 7.0 + tolerance)
                                        : std::trunc((scale - 1.0) * sliderMax / 7.0 + tolerance);
    // A zoom far outside the views' limits must not overflow the conversion.
    constexpr double limit = 1e15;
    return static_cast<qint64>(std::clamp(position, -limit, limit));
}

double zoomAfterWheel(double zoom, double delta, FineWheelStep fine)
{
    if (!std::isfinite(delta))
        return zoom;
    if (std::abs(delta) > 0.001) {
        const double step = zoom > 1.0 ? 0.2 : 0.025;
        return delta > 0 ? zoom + step : zoom - step;
    }
    if (fine == FineWheelStep::none)
        return zoom;
    return delta > 0 ? zoom + std::abs(delta) : zoom - std::abs(delta);
}

double borderMagnifyAfterGesture(double current, double magnification)
{
    const double wanted = magnification + current;
    if (std::isnan(wanted))
        return std::clamp(current, 1.0, 10.0);
    return std::min(10.0, std::max(1.0, wanted));
}

} // namespace EditorZoom
