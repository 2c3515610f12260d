#pragma once

#include "GeneratedControlsBuilder.h"

#include "compositions/QCComposition.h"

#include <Qt>

class QComboBox;

// The generated panel of an image-filter composition: rows made from its published input
// ports. Colours (a well and its label) at the bottom, then pictures, check boxes, index
// pop-ups and number rows at the top, each section in the composition's input order from top
// to bottom. The protocol's picture and centre ports get no control: the picture is the
// document's and the centre is moved on the picture.

// The data of an index pop-up's titled items: the input key and the item's tag (its place
// among the titled items).
inline constexpr int kQuartzMenuItemKeyRole = Qt::UserRole;
inline constexpr int kQuartzMenuItemTagRole = Qt::UserRole + 1;

class QCCompositionRepository;

// The program's composition repository. The shipped compositions use program filters by name,
// so these are registered before the repository first loads.
QCCompositionRepository* programCompositionRepository();

// The composition of that identifier in the program's composition repository, or null.
QCCompositionPtr compositionForControls(const QString& identifier);

// The rows for a panel `width` points wide, with the current values of a renderer of the
// composition; controls and colour tags as CIFControlsForFilterName makes them. The index
// pop-ups carry the action "changeQuartzPopUpControl".
std::vector<GeneratedControl> CIFControlsForComposition(const QCCompositionPtr& composition, double width,
    const QVariantMap& documentDefaults, QVariantMap& colorRepObjects);

// Shows in an index pop-up the item whose tag `values` holds under the pop-up's input key;
// without such a value the pop-up keeps its choice.
void selectQuartzMenuItem(QComboBox* popUp, const QVariantMap& values);

// The height in points the rows take (0 for a composition without controls).
double CIFHeightForControlsOfComposition(const QCComposition& composition);
