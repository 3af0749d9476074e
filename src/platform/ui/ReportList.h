#pragma once

#include <QIcon>
#include <QMap>
#include <QStringList>
#include <QTreeView>

#include <memory>

class ReportListModel;

// A list of records shown in columns, with optional grouping: the report control the tool
// panel's history, engine and hit lists are. A record holds one cell per item index; a column
// shows the cell of its item index wherever the column stands, so hidden columns still carry
// their values. A cell may show a caption in place of its value (a date by its long name, kept
// in order by its value). Added records show at the next Populate; removals show at once. An
// empty list shows nothing at all. Space is the page's: the list reports it (KeyDown) and
// changes no check box itself.
class ReportList : public QTreeView
{
    Q_OBJECT

public:
    explicit ReportList(QWidget* parent = nullptr);
    ~ReportList() override;

    // --- columns, in the order they are added
    // Width in pixels; a column that is not resizable keeps its width.
    void AddColumn(int itemIndex, const QString& caption, int width, bool resizable);
    int ColumnCount() const;
    // The item index of the column at a position; -1 for another position.
    int ItemIndexAt(int position) const;
    // The position of the column of an item index; -1 when there is none.
    int PositionOf(int itemIndex) const;
    QString ColumnCaption(int itemIndex) const;
    void SetColumnCaption(int itemIndex, const QString& caption);
    void SetColumnVisible(int itemIndex, bool visible);
    bool IsColumnVisible(int itemIndex) const;
    bool IsColumnResizable(int itemIndex) const;
    // The column's width in pixels; a hidden column keeps the width it had when shown.
    int ColumnWidth(int itemIndex) const;
    void SetColumnAlignment(int itemIndex, Qt::Alignment alignment);
    Qt::Alignment ColumnAlignment(int itemIndex) const;
    // The header of the column shows a ticked check box (15 x 15); a click on it raises
    // HeaderCheckClicked.
    void SetHeaderCheckPicture(int itemIndex);
    bool HasHeaderCheckPicture(int itemIndex) const;
    // A click on the header of a sortable column orders the rows (within their groups) by the
    // column's values, ascending; a second click descending. The order holds for the rows
    // shown later; record indexes stay as they were added.
    void SetColumnSortable(int itemIndex, bool sortable);
    bool IsColumnSortable(int itemIndex) const;

    // --- rows
    // Every row carries a check box in its cell 0.
    void SetRowCheckBoxes(bool on);
    // Rows stand under one group row per value of the column, groups in ascending order of
    // their values (numbers by value, other texts regardless of case); -1 ends the grouping.
    void GroupBy(int itemIndex);
    int GroupedBy() const;
    // A record with its cells by item index (missing cells are empty) and the captions some of
    // them show in place of their values; its index, which Value and the events use until a
    // record before it is removed.
    int AddRecord(const QStringList& cells, const QMap<int, QString>& captions = {});
    // Shows the records added since the last call.
    void Populate();
    int RecordCount() const;
    QString Value(int record, int itemIndex) const;
    bool IsChecked(int record) const;
    void SetChecked(int record, bool checked);
    // The text a cell shows: its caption, else its value.
    QString Caption(int record, int itemIndex) const;
    // The picture a cell shows before its text.
    void SetCellIcon(int record, int itemIndex, const QIcon& icon);
    // Whether the check box of any record is ticked.
    bool AnyRowChecked() const;
    // The header's toggle: every box cleared when any is ticked, else every box ticked; the
    // boxes' state afterwards.
    bool ToggleAllChecks();
    void RemoveRecord(int record);
    // Removes the records at once (the later ones' indexes move down by those removed before).
    void RemoveRecords(const QList<int>& records);
    void RemoveAllRecords();
    // The groups as shown: their values, and the records of each in their order.
    QStringList GroupValues() const;
    QList<int> RecordsOfGroup(int group) const;
    // A group row's caption: the grouping column's caption, ": " and the caption of its
    // records' cell, until SetGroupCaption replaces it; Populate makes it again.
    QString GroupCaption(int group) const;
    void SetGroupCaption(int group, const QString& caption);
    // Populate shows every group expanded.
    void SetGroupExpanded(int group, bool expanded);
    bool IsGroupExpanded(int group) const;
    // Selects the group's row alone, makes it the current row and scrolls it into view.
    void SelectGroup(int group);
    // The group whose row is the first selected row; -1 when that row is a record's or none
    // is selected.
    int SelectedGroup() const;
    // The shown records that are selected, in the order they stand.
    QList<int> SelectedRecords() const;
    // The record under a point of the viewport; -1 for a group row or no row.
    int HitTest(const QPoint& viewportPos) const;
    // The place of a record on screen (for tests and for scrolling to it).
    QModelIndex IndexOfRecord(int record, int itemIndex = 0) const;

    // --- look
    // The column headers' look: 0 flat light, 1 raised grey, 2 the desktop's own, 3 blue
    // gradient, 4 pale blue; another number is taken as 2.
    void SetColumnStyle(int style);
    int ColumnStyle() const { return m_columnStyle; }
    // The font of the column headers and group rows.
    void SetCaptionFont(const QFont& font);
    QFont CaptionFont() const;
    // The words before a column caption where the list names its order ("Sort by: ").
    void SetSortCaption(const QString& caption);
    // How the list names its order: the sort caption and the grouping column's caption;
    // empty while the list is not grouped.
    QString SortOrderText() const;

Q_SIGNALS:
    // A click on the header of a column with the check box picture.
    void HeaderCheckClicked();
    // A row's check box was changed by the user.
    void ItemCheck(int record, bool checked);
    void SelectionChanged();
    // A double click on a record's row, in the cell of the item index.
    void RowDblClick(int record, int itemIndex);
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void MouseMove(Qt::MouseButtons buttons, const QPoint& viewportPos);
    void GotFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void onSectionClicked(int position);
    void spanGroupRows();
    QModelIndex groupIndex(int group) const;
    void applySortCaption();

    std::unique_ptr<ReportListModel> m_model;
    int m_columnStyle = 2;
    QString m_sortCaption;
};
