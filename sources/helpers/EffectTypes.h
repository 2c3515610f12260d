#pragma once

#include <QVariantMap>

#include <memory>

// Types that the window, the parameter panel, the picture views, the document and the
// effects engine share.

// The current effect's parameters, input key to value. The window, its panel and the
// engine share one dictionary by identity.
using CIFAttributes = QVariantMap;
using CIFAttributesPtr = std::shared_ptr<CIFAttributes>;

// What a click or drag in a picture view does.
enum pointingModeType : int {
    pointingSelection = 0, // draws the selection rectangle
    pointingNone = 1, // starts no selection and places nothing
    pointingCenter = 2, // places the effect's centre
    pointingMultiPoint = 3, // drags one of the effect's points
    pointingBorder = 4, // moves the frame
};

// The kind of effect a window edits.
enum photoEffectKind : int {
    photoEffectFilters = 0,
    photoEffectQuartzCompositions = 1,
    photoEffectGenerators = 2,
};
