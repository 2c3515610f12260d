#pragma once

class QTreeView;

namespace LMAdditional {

// Expands every top-level row that has children, from the last row to the first; rows
// that appear through an expansion stay as they are (one level only, unlike
// QTreeView::expandAll).
void expandAll(QTreeView* outline);

} // namespace LMAdditional
