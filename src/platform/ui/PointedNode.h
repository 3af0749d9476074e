#pragma once

#include <QModelIndex>

class QAbstractItemView;
class QPoint;

// A tree's menu opened with the right button is for the node the user pointed at: that node
// becomes the tree's current and only selected node before the menu opens, so the menu's node
// shows highlighted and its commands act on it, never on a node chosen earlier.
namespace PointedNode {

// Selects the node at pos (in the view's viewport) and answers it. Over empty space it answers
// an invalid index and leaves the selection as it is: what a menu does there is its owner's.
QModelIndex Select(QAbstractItemView& view, const QPoint& pos);

} // namespace PointedNode
