#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTreeView>

class BookmarkTree;

// Draws each node with the picture of its image key and edits its label in a line edit,
// telling a confirmed edit (Enter, or the focus leaving after a change) from a cancelled one
// (Esc, or the focus leaving without a change). It never writes into the model: a confirmed
// edit is reported and the page writes the archive.
class BookmarkLabelDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

Q_SIGNALS:
    // A confirmed edit of the node's label with the text exactly as typed.
    void labelEdited(const QModelIndex& node, const QString& text) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    mutable QString m_before;
    mutable bool m_confirmedByKey = false;
};

// The bookmark page's tree: the archive's tree model with uniform rows and the node pictures;
// it follows the tree's expand, collapse and scroll requests, keeps the root expanded, and
// reports the clicks and keys the page acts on.
class BookmarkTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit BookmarkTreeView(BookmarkTree& tree, QWidget* parent = nullptr);

    BookmarkLabelDelegate& LabelDelegate() { return m_delegate; }
    // Opens the label editor on the node again once the running edit has closed.
    void RestartLabelEdit(const QModelIndex& node);

Q_SIGNALS:
    void nodeClicked(const QModelIndex& node);
    // A double click anywhere in the tree, or Enter.
    void openRequested();
    void tabPressed();
    // Ctrl alone with a letter key (Qt::Key_E, Qt::Key_I, ...).
    void ctrlKeyPressed(int key);
    void deleteReleased();
    void insertReleased();
    // A mouse button went down in the tree over the node (an invalid index: over no node); the
    // right button has made that node the selected one.
    void mousePressed(Qt::MouseButton button, const QModelIndex& node);
    // The pointer moved over the node (an invalid index: over no node).
    void pointerOver(const QModelIndex& node);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    BookmarkTree& m_tree;
    BookmarkLabelDelegate m_delegate;
};
