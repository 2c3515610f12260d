// The geometry of the page curls: the page (the source picture) lifts off along a line
// perpendicular to the direction d of travel and rolls over a cylinder of radius r back onto
// itself, so the target shows where it has gone.
//
// With u = p.d and uc the line where the page leaves the table, a page point a = uc - u >= 0
// behind that line lies on the cylinder at angle a / r: it is seen at uc - r sin(a / r), its
// front (the source) facing up for a < pi r / 2 and its back (the backside picture) for
// pi r / 2 <= a < pi r; past pi r it lies flat on the page, back up, at uc + a - pi r. The
// target is uncovered where u < uc - r. The platform's render places uc = u0 + time (L + r)
// for the extent's projection [u0, u0 + L] on d.
#pragma once

#include "imaging/CIPixel.h"

#include <QRectF>

namespace imaging::pixelmath {

struct PageCurlGeometry {
    double dirX = 1.0, dirY = 0.0;
    double lift = 0.0;   // uc
    double radius = 100.0;
};

// The shifts k along d from an output position (its u) to the page points seen there, for
// each layer; a layer that does not cover u has no shift.
struct PageCurlLayers {
    bool flat = false;        // the page lying as it was: shift 0
    bool cylinder = false;    // front and back on the cylinder
    bool folded = false;      // the back lying flat on the page
    double frontShift = 0.0, backShift = 0.0, foldedShift = 0.0;
    double frontAngle = 0.0, backAngle = 0.0; // a / r of the cylinder's points
};
PageCurlLayers pageCurlLayers(const PageCurlGeometry& g, double u);

// The drop shadow of the lifted page on what it uncovers: black with alpha
// amount 0.481 (1 - e / reach)^1.71 at a distance e beyond the page's edge, times the
// share of the backside, blurred by sigma, across the point (as the platform's render shows).
struct PageCurlShadow {
    double amount = 0.7;
    double reach = 150.0;
    double sigma = 25.0;
    double acrossLow = 0.0, acrossHigh = 0.0; // the backside's extent along the edge
};
float pageCurlShadowAlpha(const PageCurlShadow& s, double beyondEdge, double across);

} // namespace imaging::pixelmath
