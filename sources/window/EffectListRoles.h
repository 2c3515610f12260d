#pragma once

#include <Qt>

// The item-data roles the effect lists' models answer beyond Qt's own.
namespace EffectListRoles {

enum : int {
    // The row's item: a category name or an effect identifier (QString).
    Item = Qt::UserRole + 1,
    // True for a row drawn as a category separator band with its title in capitals.
    IsSeparator,
    // The badge column's picture: an invalid value for none (the cell draws the separator
    // band), else the name of a resource picture, empty for an entry without a badge.
    Badge,
    // The identifier of a column ("title", "badge", "mark"), answered as header data.
    ColumnIdentifier,
};

} // namespace EffectListRoles
