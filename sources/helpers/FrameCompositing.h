#pragma once

#include "graphics/Picture.h"
#include "imaging/CIImage.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// Frame descriptions and frame compositing.
//
// The resource list "Borders" describes every frame picture: "EntryList" maps a frame
// category to the file names of its frames in display order, "Description" maps a frame
// name (file name without extension) to its entry: "margins" {left, right, top, bottom,
// width, height}, "inset", "autoRotate" and "title". "left" and "top" are the frame's band
// widths on those sides; "right" and "bottom" are the opening's right and bottom edges
// measured from the frame picture's left and top edges. The list is read once and kept for
// the process (a missing list is looked for again at the next call). Main thread only.

// Which side of the frame picture a margin belongs to.
enum BorderMarginKind {
    borderMarginLeft = 0,
    borderMarginRight = 1,
    borderMarginTop = 2,
    borderMarginBottom = 3
};

// The "Description" dictionary; none when the list is missing.
std::optional<QVariantMap> getBordersDesc();
// The entry of a frame name; none when there is no such entry.
std::optional<QVariantMap> getBorderDesc(const QString& name);
// The file names of a category; none for no name or a category the list does not hold.
std::optional<QStringList> getBordersArray(const QString& category);
// That margin of the frame's "margins" as a double; 0 for another kind, a missing entry or key.
double getBorderEdge(int kind, const QString& name);
// Forgets the kept list, so that the next reader loads it from the resources in use.
void forgetBordersDescriptionForTesting();

// What applyBorderImage lays together.
struct BorderComposition {
    PicturePtr picture; // A, the user's picture
    PicturePtr frame; // B, the frame picture
    double pictureScale = 1; // F, the picture's magnification inside the frame
    QPointF origin; // the picture's shift from its natural place, in picture units
    QRectF opening; // the frame's opening in fitted-frame units
    double inset = 0; // a quarter of it per side moves the frame inwards
    CIImagePtr shadow; // the frame's drop shadow, or null
    double magnification = 1; // M, fitted frame to output
    QSizeF shadowMargin; // room for the shadow on each side (used only with a shadow)
};

// The picture seen through the frame's opening with the frame (and its drop shadow) over
// it, on a transparent canvas of the fitted frame's size times M plus twice the shadow
// margin. Null when a picture or a size has no area or is not finite.
PicturePtr applyBorderImage(const BorderComposition& composition);
