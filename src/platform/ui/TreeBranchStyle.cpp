/*
 * Draws a tree's branch cells itself and leaves every other element to the base style. Applying
 * the look puts a new style object, parented to the tree, on that one tree. The queries recognise
 * it later by casting the tree's current style, so no separate record is kept.
 */
#include "platform/ui/TreeBranchStyle.h"

#include <QPainter>
#include <QStyleOption>
#include <QTreeView>

TreeBranchStyle::TreeBranchStyle(bool treeLines) : m_treeLines(treeLines) {}

void TreeBranchStyle::Apply(QTreeView* tree, bool treeLines)
{
    if (!tree)
        return;
    if (auto* own = qobject_cast<TreeBranchStyle*>(tree->style()); own && own->m_treeLines == treeLines)
        return;
    QStyle* previous = tree->style();
    auto* look = new TreeBranchStyle(treeLines);
    // A proxy style takes its base style over; the tree's look lives as long as the tree.
    look->setParent(tree);
    tree->setStyle(look);
    // The old look goes only after the tree has the new one, and only if this tree owns it;
    // deleteLater holds the deletion until control returns to the event loop.
    if (qobject_cast<TreeBranchStyle*>(previous) && previous->parent() == tree)
        previous->deleteLater();
}

bool TreeBranchStyle::HasPlusMinus(const QTreeView* tree)
{
    return tree && qobject_cast<const TreeBranchStyle*>(tree->style());
}

bool TreeBranchStyle::HasTreeLines(const QTreeView* tree)
{
    const auto* look = tree ? qobject_cast<const TreeBranchStyle*>(tree->style()) : nullptr;
    return look && look->m_treeLines;
}

void TreeBranchStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    if (element != PE_IndicatorBranch) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRect cell = option->rect;
    const QPoint mid = cell.center();
    const QColor ink = option->palette.color(QPalette::Mid);
    painter->save();
    if (m_treeLines) {
        QPen dotted(ink, 1, Qt::DotLine);
        painter->setPen(dotted);
        // A cell with State_Sibling alone gets a line through its full height; a last child, with
        // State_Item alone, gets the upper half and the arm to the right, an L.
        if (option->state & (State_Item | State_Sibling))
            painter->drawLine(mid.x(), cell.top(), mid.x(), mid.y());
        if (option->state & State_Sibling)
            painter->drawLine(mid.x(), mid.y(), mid.x(), cell.bottom());
        if (option->state & State_Item)
            painter->drawLine(mid.x(), mid.y(), cell.right(), mid.y());
    }
    // Drawn after the lines, so that the box's Base fill hides them behind the sign.
    if (option->state & State_Children) {
        const int half = 4;
        const QRect box(mid.x() - half, mid.y() - half, 2 * half, 2 * half);
        painter->setPen(QPen(ink, 1, Qt::SolidLine));
        painter->setBrush(option->palette.color(QPalette::Base));
        painter->drawRect(box);
        painter->setPen(option->palette.color(QPalette::Text));
        painter->drawLine(box.left() + 2, mid.y(), box.right() - 2, mid.y());
        if (!(option->state & State_Open))
            painter->drawLine(mid.x(), box.top() + 2, mid.x(), box.bottom() - 2);
    }
    painter->restore();
}
