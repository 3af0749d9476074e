/*
 * Turns a mouse position into a tree's selected node: a hit becomes current and alone selected, a
 * miss changes nothing.
 */
#include "platform/ui/PointedNode.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPoint>

namespace PointedNode {

QModelIndex Select(QAbstractItemView& view, const QPoint& pos)
{
    const QModelIndex node = view.indexAt(pos);
    if (node.isValid() && view.selectionModel())
        view.selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
    return node;
}

} // namespace PointedNode
