/*
 * Fills both transfer-curve tables with the piecewise sRGB formulas on the first call to shared();
 * later calls return the same read-only object, so pixel loops only interpolate.
 */
#include "imaging/filters/PixelMath.h"

namespace imaging::pixelmath {

const SrgbCurves& SrgbCurves::shared()
{
    static const SrgbCurves curves;
    return curves;
}

SrgbCurves::SrgbCurves()
{
    for (int i = 0; i <= kSteps; ++i) {
        const double x = double(i) / kSteps;
        const double e = x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1.0 / 2.4) - 0.055;
        const double l = x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        m_encode[i] = float(e);
        m_decode[i] = float(l);
    }
}

} // namespace imaging::pixelmath
