/*
 * Opens the first level of a tree view by walking the model's rows under the view's root index.
 */
#include "OutlineAdditions.h"

#include <QAbstractItemModel>
#include <QTreeView>

namespace LMAdditional {

void expandAll(QTreeView* outline)
{
    if (!outline || !outline->model())
        return;
    const QAbstractItemModel* model = outline->model();
    const QModelIndex root = outline->rootIndex();
    // Going backwards, rows inserted after the current one cannot shift those still to visit.
    for (int row = model->rowCount(root) - 1; row >= 0; --row) {
        const QModelIndex item = model->index(row, 0, root);
        if (model->hasChildren(item))
            outline->expand(item);
    }
}

} // namespace LMAdditional
