#pragma once

#include <QProxyStyle>

class QTreeView;

// The look of a tree's branches as the common tree control draws them: a box with a plus or
// minus sign before every node that has children, and, when the tree shows tree lines, dotted
// lines joining each node to its parent and its siblings. Set on one tree at a time.
class TreeBranchStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Gives the tree plus and minus signs, with tree lines or without.
    static void Apply(QTreeView* tree, bool treeLines);
    // Whether the tree has this look, and whether it draws tree lines.
    static bool HasPlusMinus(const QTreeView* tree);
    static bool HasTreeLines(const QTreeView* tree);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    explicit TreeBranchStyle(bool treeLines);

    bool m_treeLines;
};
