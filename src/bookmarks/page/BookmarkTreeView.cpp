/*
 * Shows the archive's tree and turns mouse, key and label input into signals, leaving changes of
 * the archive to their receivers. The view shares the model and the selection of BookmarkTree,
 * follows its requests and writes the expanded state back into the model. During a label edit the
 * delegate remembers the text before the edit and whether Enter was pressed, and setModelData
 * decides from both whether to report the edit.
 */
#include "bookmarks/page/BookmarkTreeView.h"

#include "bookmarks/BookmarkTree.h"
#include "bookmarks/page/BookmarkPageRules.h"
#include "platform/ui/PointedNode.h"

#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

namespace {

// The picture of an image key, drawn for the program (resources/bookmarks/<key>.png).
QIcon pictureOf(const QString& image)
{
    // Filled on first use and kept until the program ends, so painting a row does not load its
    // picture again. A key without a picture file is kept too and draws nothing.
    static QHash<QString, QIcon> pictures;
    auto found = pictures.find(image);
    if (found == pictures.end())
        found = pictures.insert(image, QIcon(QStringLiteral(":/vantrel/bookmarks/%1.png").arg(image)));
    return *found;
}

} // namespace

// ---------------------------------------------------------------- the label delegate

QWidget* BookmarkLabelDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    // Cleared for each new editor; an Enter left over from an earlier edit would make a mere loss
    // of focus count as a confirmation.
    m_confirmedByKey = false;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void BookmarkLabelDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Kept for the comparison in setModelData; the members are mutable because the delegate's
    // editing functions are const.
    m_before = index.data(Qt::EditRole).toString();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(m_before);
}

// Qt calls this when the editor commits, on Enter as well as on loss of focus, but not on Esc. For
// a label "News", Enter reports even the unchanged "News" or an empty text, while the focus
// leaving reports "Sport" but neither "News" nor an empty text.
void BookmarkLabelDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    const auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    const QString text = line->text();
    // The focus leaving without a change, or with the text emptied, is no confirmation.
    if (m_confirmedByKey || (text != m_before && !text.isEmpty()))
        Q_EMIT labelEdited(index, text);
}

void BookmarkLabelDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->icon = pictureOf(index.data(BookmarkTreeModel::ImageRole).toString());
    // The base class sets this feature only for a picture that the model supplies as its
    // decoration; without it the icon set here would not be drawn.
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = QSize(16, 16);
}

bool BookmarkLabelDelegate::eventFilter(QObject* editor, QEvent* event)
{
    // The key is noted before the base class sees it, since the base commits the editor on Enter
    // and setModelData then reads the flag.
    if (event->type() == QEvent::KeyPress &&
        BookmarkPageRules::IsEnterKey(static_cast<QKeyEvent*>(event)->key()))
        m_confirmedByKey = true;
    return QStyledItemDelegate::eventFilter(editor, event);
}

// ---------------------------------------------------------------- the tree view

BookmarkTreeView::BookmarkTreeView(BookmarkTree& tree, QWidget* parent)
    : QTreeView(parent), m_tree(tree), m_delegate(this)
{
    setObjectName(QStringLiteral("TreeView1"));
    setModel(&tree.Model());
    // Must follow setModel, which installs a fresh selection model and would replace the shared
    // one.
    setSelectionModel(&tree.Selection());
    setItemDelegate(&m_delegate);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    // Without tracking, Qt sends moves only while a button is held, and pointerOver would not
    // follow a hovering pointer.
    setMouseTracking(true);
    // A slow second click or F2 renames the selected node, as the Rename command does.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setExpandsOnDoubleClick(true);
    connect(&tree, &BookmarkTree::expandRequested, this, &QTreeView::expand);
    connect(&tree, &BookmarkTree::collapseRequested, this, &QTreeView::collapse);
    connect(&tree, &BookmarkTree::scrollToRequested, this,
            [this](const QModelIndex& node) { scrollTo(node); });
    connect(this, &QTreeView::expanded, this,
            [this](const QModelIndex& node) { m_tree.Model().SetExpanded(node, true); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& node) {
        // Expanding the root again emits expanded, which stores it as open; the return keeps the
        // closed state out of the model.
        if (node == m_tree.Root()) {
            // The root stays open.
            expand(node);
            return;
        }
        m_tree.Model().SetExpanded(node, false);
    });
    connect(this, &QAbstractItemView::clicked, this, &BookmarkTreeView::nodeClicked);
}

void BookmarkTreeView::RestartLabelEdit(const QModelIndex& node)
{
    // The timer fires only once control is back in the event loop. The node may be removed by
    // then, which a persistent index shows by turning invalid.
    const QPersistentModelIndex again(node);
    QTimer::singleShot(0, this, [this, again] {
        if (again.isValid())
            QAbstractItemView::edit(again);
    });
}

// The base view also calls this with NoEditTriggers to offer mouse events to the delegate without
// opening an editor, so those calls pass for the root too.
bool BookmarkTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // The root's label is not edited.
    if (trigger != NoEditTriggers && index == m_tree.Root())
        return false;
    return QTreeView::edit(index, trigger, event);
}

void BookmarkTreeView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // During a label edit Enter belongs to the editor and must not open the node.
    if (BookmarkPageRules::IsEnterKey(key) && state() != EditingState) {
        Q_EMIT openRequested();
        return;
    }
    if (key == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) {
        Q_EMIT tabPressed();
        return;
    }
    // The modifiers must be Ctrl alone, so Ctrl+Shift+E goes to the base class. The letters caught
    // here no longer reach the view's own shortcuts, such as Ctrl+A or Ctrl+C.
    if (event->modifiers() == Qt::ControlModifier && key >= Qt::Key_A && key <= Qt::Key_Z) {
        Q_EMIT ctrlKeyPressed(key);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void BookmarkTreeView::keyReleaseEvent(QKeyEvent* event)
{
    // A held key can send repeated releases; only the real one counts, so holding Delete reports
    // one deletion.
    if (!event->isAutoRepeat()) {
        if (event->key() == Qt::Key_Delete) {
            Q_EMIT deleteReleased();
            return;
        }
        if (event->key() == Qt::Key_Insert) {
            Q_EMIT insertReleased();
            return;
        }
    }
    QTreeView::keyReleaseEvent(event);
}

void BookmarkTreeView::mousePressEvent(QMouseEvent* event)
{
    // The right button selects the node under the pointer, whose menu then opens; it starts no
    // drag and no label edit.
    if (event->button() == Qt::RightButton) {
        Q_EMIT mousePressed(event->button(), PointedNode::Select(*this, event->position().toPoint()));
        return;
    }
    QTreeView::mousePressEvent(event);
    // Reported after the base class has handled the press, so receivers find the selection already
    // updated.
    Q_EMIT mousePressed(event->button(), indexAt(event->position().toPoint()));
}

void BookmarkTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT openRequested();
}

void BookmarkTreeView::mouseMoveEvent(QMouseEvent* event)
{
    QTreeView::mouseMoveEvent(event);
    Q_EMIT pointerOver(indexAt(event->position().toPoint()));
}
