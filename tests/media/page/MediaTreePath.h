#pragma once

#include <QModelIndex>
#include <QStringList>
#include <QTreeView>

// The node of a media tree's view at the path of texts below its top node (a tree's root, as
// "Music"), each level found by its exact text and, when asked, opened on the way so that a
// category loads its values. Invalid when a text is not there.
inline QModelIndex MediaTreeNodeAt(QTreeView* view, const QStringList& path, bool openEach = false)
{
    QModelIndex node = view->model()->index(0, 0);
    for (const QString& text : path) {
        const QModelIndexList found = view->model()->match(view->model()->index(0, 0, node), Qt::DisplayRole,
                                                           text, 1, Qt::MatchExactly);
        if (found.isEmpty())
            return {};
        node = found.front();
        if (openEach)
            view->expand(node);
    }
    return node;
}
