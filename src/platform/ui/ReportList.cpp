/*
 * Shows records as rows of a tree view, flat or under one level of group rows, with sorting, check
 * boxes and cell icons. Records lie in one vector and are known by their position in it; the model
 * keeps separate lists of those numbers for the rows, so sorting and grouping never move a record.
 * Added records show only after a rebuild, normally by Populate. A rebuild resets the model, which
 * drops selection and open groups, and spanGroupRows must follow it; a click on a sortable header
 * reorders in place and keeps both. Columns are addressed by item index outside and by position
 * inside.
 */
#include "platform/ui/ReportList.h"
#include "platform/ui/PlainText.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace {

constexpr int kCheckPictureSize = 15;
// The room beside a group row's open or closed mark that a click on the mark may take.
constexpr int kGroupMarkMargin = 4;

// Group rows are the top level of a grouped list; a record row's internal id is its group's
// number plus one, so 0 marks a top-level row.
constexpr quintptr kTopLevel = 0;

// Ascending order of cell values (of groups, and of rows ordered by a column): numbers by value,
// other texts regardless of case.
bool reportValueLess(const QString& a, const QString& b)
{
    bool aNumber = false;
    bool bNumber = false;
    const double aValue = a.toDouble(&aNumber);
    const double bValue = b.toDouble(&bNumber);
    // Both texts must parse as numbers: "9" then comes before "10", which as text would come after
    // it.
    if (aNumber && bNumber)
        return aValue < bValue;
    const int byCase = QString::compare(a, b, Qt::CaseInsensitive);
    // Texts that differ only in case still get a fixed order, so "ABC" stands before "abc" and the
    // two form separate groups.
    return byCase != 0 ? byCase < 0 : a < b;
}

QPixmap tickedBoxPicture()
{
    QPixmap picture(kCheckPictureSize, kCheckPictureSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(28, 81, 128), 1));
    painter.setBrush(Qt::white);
    // The half-pixel offset puts the one-pixel pen on whole pixels: a line centred at 1.5 covers 1
    // to 2 and stays sharp under antialiasing.
    painter.drawRect(QRectF(1.5, 1.5, 12, 12));
    painter.setPen(QPen(QColor(33, 161, 33), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF tick[] = {{4.0, 7.5}, {6.5, 10.0}, {11.0, 4.5}};
    painter.drawPolyline(tick, 3);
    return picture;
}

// The header looks by style number.
QString headerSheetOf(int style)
{
    // A style without a sheet gets an empty string, which takes an earlier sheet off and leaves
    // the header to the widget style.
    switch (style) {
    case 0:
        return QStringLiteral("QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, "
                              "y2:1, stop:0 #FFFFFF, stop:1 #E4E2D5); border: none; border-right: 1px "
                              "solid #C5C2B2; border-bottom: 1px solid #C5C2B2; padding: 2px 4px; }");
    case 1:
        return QStringLiteral("QHeaderView::section { background: #D4D0C8; color: #000000; border: 1px "
                              "solid; border-color: #FFFFFF #808080 #808080 #FFFFFF; padding: 2px 4px; }");
    case 3:
        return QStringLiteral("QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, "
                              "y2:1, stop:0 #E3EFFF, stop:1 #AFD2FF); color: #000000; border: none; "
                              "border-right: 1px solid #6F9DD9; border-bottom: 1px solid #6F9DD9; "
                              "padding: 2px 4px; }");
    case 4:
        return QStringLiteral("QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, "
                              "y2:1, stop:0 #FFFFFF, stop:1 #E4ECF7); color: #15428B; border: none; "
                              "border-right: 1px solid #D5DDE7; border-bottom: 1px solid #9EB6CE; "
                              "padding: 2px 4px; }");
    default:
        return QString();
    }
}

} // namespace

// The records and columns of a ReportList, and the rows they show as.
class ReportListModel : public QAbstractItemModel
{
public:
    struct Column
    {
        // The cell of a record this column shows. It need not equal the column's position: a
        // column added second with item index 5 has position 1.
        int itemIndex;
        QString caption;
        bool resizable;
        // Holds the width to report while the column is hidden; a visible column's width is read
        // from the view.
        int width;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bool checkPicture = false;
        bool sortable = false;
    };
    // A row's data. Sorting and grouping read the cells, while captions only replace what is
    // drawn, so a cell "3" can show as a word and still sort as a number.
    struct Record
    {
        QStringList cells;
        QMap<int, QString> captions;
        bool checked = false;
        QMap<int, QIcon> icons;

        // A caption wins over the cell; an item index beyond the cells gives an empty text.
        QString shown(int itemIndex) const { return captions.value(itemIndex, cells.value(itemIndex)); }
    };
    struct Group
    {
        QString value;
        // Record numbers in the order shown, not copies of the records.
        std::vector<int> records;
        // Set by the list's user; empty: the list's own caption.
        QString caption;
    };

    // The list is needed for its style, for whether a group row is open, and to raise ItemCheck.
    ReportListModel(ReportList& list) : m_list(list) {}

    std::vector<Column> columns;
    std::vector<Record> records;
    bool rowCheckBoxes = false;
    // An item index, -1 for no grouping. It decides how every model index is read, so a change
    // must be followed by rebuild.
    int groupColumn = -1;
    // The item index the rows are ordered by within their groups; -1: as they were added.
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    QFont captionFont;

    // The rows as shown: groups while grouped, else the records in their order.
    std::vector<Group> groups;
    // Record numbers by row. Only one of the two lists is filled: this one stays empty while
    // grouped, groups while not.
    std::vector<int> flat;

    // Turns an item index into a column position by a scan, -1 when no column shows it.
    int positionOf(int itemIndex) const
    {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].itemIndex == itemIndex)
                return static_cast<int>(i);
        }
        return -1;
    }

    // Columns are only appended, so positions handed out earlier stay right.
    void addColumn(Column column)
    {
        const int position = static_cast<int>(columns.size());
        beginInsertColumns(QModelIndex(), position, position);
        columns.push_back(std::move(column));
        endInsertColumns();
    }

    void columnChanged(int position) { Q_EMIT headerDataChanged(Qt::Horizontal, position, position); }

    // Builds the row lists from the records. Cells "B", "a", "B" grouped give "a" with record 1,
    // then "B" with records 0 and 2. Groups are made anew, so captions set on them are lost.
    void rebuild()
    {
        beginResetModel();
        groups.clear();
        flat.clear();
        for (int record = 0; record < static_cast<int>(records.size()); ++record) {
            if (groupColumn < 0) {
                flat.push_back(record);
                continue;
            }
            const QString value = records[record].cells.value(groupColumn);
            // Finds the first group not below the value, which is either the value's own group or
            // the place where a new one keeps the groups ascending.
            auto at = std::lower_bound(
                groups.begin(), groups.end(), value,
                [](const Group& group, const QString& v) { return reportValueLess(group.value, v); });
            if (at == groups.end() || at->value != value)
                at = groups.insert(at, Group{value, {}, {}});
            // Records are visited by number, so each group starts out in the order added.
            at->records.push_back(record);
        }
        // Sorting belongs inside the reset, so that views first read the rows in their final
        // order.
        sortRows();
        endResetModel();
    }

    // Orders the rows again by the sort column; what is selected, current or open stays so.
    void resort()
    {
        Q_EMIT layoutAboutToBeChanged();
        // These indexes name rows, not records. Their records must be noted before the sort, since
        // afterwards the same row may hold another record.
        const QModelIndexList before = persistentIndexList();
        std::vector<int> recordsBefore;
        recordsBefore.reserve(before.size());
        for (const QModelIndex& index : before)
            recordsBefore.push_back(recordOf(index));
        sortRows();
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            const int record = recordsBefore[static_cast<size_t>(i)];
            // A group row keeps its index because sorting moves rows only within groups. If record
            // 4 moves from row 0 to row 2, its index is pointed to row 2 in the same column.
            after << (record < 0 ? before[i] : indexOfRecord(record, before[i].column()));
        }
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged();
    }

    // Rows of equal values keep the order they were added in.
    void sortRows()
    {
        if (sortColumn < 0)
            return;
        // Descending swaps the two values instead of negating the result: equal values must
        // compare as not less in both directions, or the sort's order would be invalid.
        const auto less = [this](int a, int b) {
            const QString first = records[a].cells.value(sortColumn);
            const QString second = records[b].cells.value(sortColumn);
            return sortOrder == Qt::AscendingOrder ? reportValueLess(first, second)
                                                   : reportValueLess(second, first);
        };
        for (Group& group : groups)
            std::stable_sort(group.records.begin(), group.records.end(), less);
        std::stable_sort(flat.begin(), flat.end(), less);
    }

    // The record a row stands for; -1 for a group row.
    int recordOf(const QModelIndex& index) const
    {
        // An index of a group's record carries the group's number plus one: row 2 with internal id
        // 3 is the third record of group 2. An invalid index gives -1 like a group row, so callers
        // that must tell them apart check validity first.
        if (!index.isValid())
            return -1;
        if (index.internalId() == kTopLevel)
            return groupColumn < 0 ? flat[index.row()] : -1;
        return groups[index.internalId() - 1].records[index.row()];
    }

    // The reverse of recordOf, by searching the rows. The position is a column position, not an
    // item index. A record added since the last rebuild is in no row and gives an invalid index.
    QModelIndex indexOfRecord(int record, int position) const
    {
        if (groupColumn < 0) {
            const auto at = std::find(flat.begin(), flat.end(), record);
            return at == flat.end() ? QModelIndex() : index(static_cast<int>(at - flat.begin()), position);
        }
        for (size_t g = 0; g < groups.size(); ++g) {
            const auto& members = groups[g].records;
            const auto at = std::find(members.begin(), members.end(), record);
            if (at != members.end())
                return createIndex(static_cast<int>(at - members.begin()), position, quintptr(g + 1));
        }
        return {};
    }

    // The caption set for the group, else the column's caption and the cell as its first shown
    // record displays it. A column caption " Day " and a cell "Monday" give "Day: Monday".
    QString groupCaption(int group) const
    {
        const Group& shown = groups[group];
        if (!shown.caption.isEmpty())
            return shown.caption;
        const int position = positionOf(groupColumn);
        const QString caption = position < 0 ? QString() : columns[position].caption;
        const QString cell =
            shown.records.empty() ? shown.value : records[shown.records.front()].shown(groupColumn);
        // Both texts go in with one call, so a "%2" inside the column caption is not taken for a
        // place to fill.
        return QStringLiteral("%1: %2").arg(caption.trimmed(), cell);
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        // recordOf reads the row lists without a check of its own, so a row out of range must be
        // refused here.
        if (row < 0 || column < 0 || column >= columnCount(parent) || row >= rowCount(parent))
            return {};
        // Under a valid parent the id names the parent's group: children of group 2 carry 3.
        return createIndex(row, column, parent.isValid() ? quintptr(parent.row() + 1) : kTopLevel);
    }

    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid() || child.internalId() == kTopLevel)
            return {};
        // Undoes the numbering of index: id 3 leads back to group row 2, always in column 0, where
        // the children hang.
        return createIndex(static_cast<int>(child.internalId() - 1), 0, kTopLevel);
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (!parent.isValid())
            return groupColumn < 0 ? static_cast<int>(flat.size()) : static_cast<int>(groups.size());
        // Only the first column of a group row has children. Record rows carry a nonzero id and
        // end here, which keeps the tree at two levels.
        if (parent.column() != 0 || parent.internalId() != kTopLevel || groupColumn < 0)
            return 0;
        return static_cast<int>(groups[parent.row()].records.size());
    }

    int columnCount(const QModelIndex& = {}) const override { return static_cast<int>(columns.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const Column& column = columns[index.column()];
        const int record = recordOf(index);
        if (record < 0) {
            // A group's caption is drawn across all columns, so the other cells stay empty.
            if (index.column() != 0)
                return {};
            if (role == Qt::DisplayRole)
                return groupCaption(index.row());
            // The open state belongs to the view, so the mark is asked for whenever the row is
            // drawn and not stored.
            if (role == Qt::DecorationRole)
                return m_list.style()->standardIcon(m_list.isExpanded(index) ? QStyle::SP_ArrowDown
                                                                             : QStyle::SP_ArrowRight);
            if (role == Qt::FontRole) {
                QFont font = captionFont;
                font.setBold(true);
                return font;
            }
            return {};
        }
        const Record& row = records[record];
        switch (role) {
        case Qt::DisplayRole:
            return row.shown(column.itemIndex);
        case Qt::ToolTipRole:
            return PlainText::ToolTip(row.shown(column.itemIndex));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(column.alignment);
        case Qt::DecorationRole:
            // Without an icon the answer is an invalid value, so no room is kept for a picture.
            return row.icons.contains(column.itemIndex) ? QVariant(row.icons.value(column.itemIndex))
                                                        : QVariant();
        case Qt::CheckStateRole:
            // Check boxes belong to item index 0, wherever its column stands; an invalid value
            // elsewhere means no box is drawn.
            if (rowCheckBoxes && column.itemIndex == 0)
                return row.checked ? Qt::Checked : Qt::Unchecked;
            return {};
        default:
            return {};
        }
    }

    // The view comes here when the user clicks a check box. Only this path raises ItemCheck; a
    // change made by code goes straight to setChecked and stays silent.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        const int record = recordOf(index);
        if (role != Qt::CheckStateRole || record < 0 || !rowCheckBoxes ||
            columns[index.column()].itemIndex != 0)
            return false;
        const bool checked = value.toInt() == Qt::Checked;
        setChecked(record, checked);
        Q_EMIT m_list.ItemCheck(record, checked);
        return true;
    }

    // Expects a record number in range, which the callers check. The state is kept even if the
    // record has no row yet; then there is just nothing to redraw.
    void setChecked(int record, bool checked)
    {
        records[record].checked = checked;
        const int position = positionOf(0);
        const QModelIndex shown = indexOfRecord(record, std::max(position, 0));
        if (shown.isValid())
            Q_EMIT dataChanged(shown, shown, {Qt::CheckStateRole});
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Group rows are selected too: a page acts on a whole day's group.
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (recordOf(index) < 0)
            return flags;
        // Without this flag the view would draw the box but not let a click change it.
        if (rowCheckBoxes && columns[index.column()].itemIndex == 0)
            flags |= Qt::ItemIsUserCheckable;
        return flags;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
            return {};
        const Column& column = columns[section];
        switch (role) {
        case Qt::DisplayRole:
            return column.caption;
        case Qt::DecorationRole:
            // Painted anew for each request; an ordinary column answers with no picture.
            return column.checkPicture ? QVariant(tickedBoxPicture()) : QVariant();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(column.alignment);
        case Qt::FontRole:
            return captionFont;
        default:
            return {};
        }
    }

private:
    ReportList& m_list;
};

ReportList::ReportList(QWidget* parent) : QTreeView(parent), m_model(std::make_unique<ReportListModel>(*this))
{
    m_model->captionFont = font();
    // The model is owned by the unique pointer and not by the view, hence the explicit release in
    // the destructor.
    setModel(m_model.get());
    // Rows stand at the left edge, grouped or not, so the check box column shows whole; a group
    // row carries its open or closed mark in its caption.
    setRootIsDecorated(false);
    setIndentation(0);
    // The view measures one row and uses its height for all, which keeps long lists fast but
    // requires rows of equal height.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // This stops text editing only; clicks on check boxes still reach setData.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, mouse moves would arrive only while a button is held, and MouseMove would
    // miss the rest.
    setMouseTracking(true);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    // Columns take the width they are given, narrow icon columns too.
    header()->setMinimumSectionSize(0);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(header(), &QHeaderView::sectionClicked, this, &ReportList::onSectionClicked);
    SetColumnStyle(m_columnStyle);
}

ReportList::~ReportList()
{
    // The view lets go of the model before the model goes.
    setModel(nullptr);
}

void ReportList::AddColumn(int itemIndex, const QString& caption, int width, bool resizable)
{
    // A negative width becomes 0, here and in the view. The column must exist in the model before
    // the header can take its mode and width.
    m_model->addColumn({itemIndex, caption, resizable, std::max(width, 0)});
    const int position = m_model->columnCount() - 1;
    header()->setSectionResizeMode(position, resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    setColumnWidth(position, std::max(width, 0));
}

int ReportList::ColumnCount() const
{
    return m_model->columnCount();
}

int ReportList::ItemIndexAt(int position) const
{
    // Outside the columns the answer is -1, so the result of columnAt can be passed in unchecked.
    return position >= 0 && position < ColumnCount() ? m_model->columns[position].itemIndex : -1;
}

int ReportList::PositionOf(int itemIndex) const
{
    return m_model->positionOf(itemIndex);
}

QString ReportList::ColumnCaption(int itemIndex) const
{
    const int position = PositionOf(itemIndex);
    return position < 0 ? QString() : m_model->columns[position].caption;
}

void ReportList::SetColumnCaption(int itemIndex, const QString& caption)
{
    const int position = PositionOf(itemIndex);
    if (position < 0)
        return;
    m_model->columns[position].caption = caption;
    m_model->columnChanged(position);
    // The header's tooltip may contain this caption, if the list is grouped by the column.
    applySortCaption();
}

void ReportList::SetColumnVisible(int itemIndex, bool visible)
{
    const int position = PositionOf(itemIndex);
    // Hiding a column twice would read the hidden column's width, 0, over the one saved.
    if (position < 0 || isColumnHidden(position) == !visible)
        return;
    // Saved before hiding, while the view still knows the width.
    if (!visible)
        m_model->columns[position].width = columnWidth(position);
    setColumnHidden(position, !visible);
}

int ReportList::ColumnWidth(int itemIndex) const
{
    const int position = PositionOf(itemIndex);
    if (position < 0)
        return 0;
    // A hidden column reports the width it had when hidden, so a caller that stores widths does
    // not store 0.
    return isColumnHidden(position) ? m_model->columns[position].width : columnWidth(position);
}

bool ReportList::IsColumnVisible(int itemIndex) const
{
    const int position = PositionOf(itemIndex);
    return position >= 0 && !isColumnHidden(position);
}

bool ReportList::IsColumnResizable(int itemIndex) const
{
    const int position = PositionOf(itemIndex);
    // The header's own resize mode is asked, which AddColumn set from its argument.
    return position >= 0 && header()->sectionResizeMode(position) == QHeaderView::Interactive;
}

void ReportList::SetColumnAlignment(int itemIndex, Qt::Alignment alignment)
{
    const int position = PositionOf(itemIndex);
    if (position < 0)
        return;
    m_model->columns[position].alignment = alignment;
    m_model->columnChanged(position);
}

Qt::Alignment ReportList::ColumnAlignment(int itemIndex) const
{
    const int position = PositionOf(itemIndex);
    return position < 0 ? Qt::Alignment() : m_model->columns[position].alignment;
}

// Also changes what a click does: a header with this picture raises HeaderCheckClicked.
void ReportList::SetHeaderCheckPicture(int itemIndex)
{
    const int position = PositionOf(itemIndex);
    if (position < 0)
        return;
    m_model->columns[position].checkPicture = true;
    m_model->columnChanged(position);
}

bool ReportList::HasHeaderCheckPicture(int itemIndex) const
{
    const int position = PositionOf(itemIndex);
    return position >= 0 && m_model->columns[position].checkPicture;
}

// Affects later clicks only; rows already ordered by the column stay so.
void ReportList::SetColumnSortable(int itemIndex, bool sortable)
{
    const int position = PositionOf(itemIndex);
    if (position >= 0)
        m_model->columns[position].sortable = sortable;
}

bool ReportList::IsColumnSortable(int itemIndex) const
{
    const int position = PositionOf(itemIndex);
    return position >= 0 && m_model->columns[position].sortable;
}

void ReportList::SetRowCheckBoxes(bool on)
{
    m_model->rowCheckBoxes = on;
    // The checked states live in the records and survive the rebuild.
    m_model->rebuild();
    spanGroupRows();
}

void ReportList::GroupBy(int itemIndex)
{
    // A negative index ends the grouping. The rebuild must come before the spans, as the reset
    // drops the spans of the old rows.
    m_model->groupColumn = itemIndex;
    m_model->rebuild();
    spanGroupRows();
    applySortCaption();
}

int ReportList::GroupedBy() const
{
    return m_model->groupColumn;
}

// Returns the record's number, valid until a removal. Nothing is shown yet, so many records can be
// added at the cost of one rebuild.
int ReportList::AddRecord(const QStringList& cells, const QMap<int, QString>& captions)
{
    m_model->records.push_back({cells, captions, false, {}});
    return static_cast<int>(m_model->records.size()) - 1;
}

void ReportList::Populate()
{
    m_model->rebuild();
    spanGroupRows();
}

int ReportList::RecordCount() const
{
    return static_cast<int>(m_model->records.size());
}

QString ReportList::Value(int record, int itemIndex) const
{
    if (record < 0 || record >= RecordCount())
        return {};
    return m_model->records[record].cells.value(itemIndex);
}

bool ReportList::IsChecked(int record) const
{
    return record >= 0 && record < RecordCount() && m_model->records[record].checked;
}

void ReportList::SetChecked(int record, bool checked)
{
    if (record >= 0 && record < RecordCount())
        m_model->setChecked(record, checked);
}

bool ReportList::AnyRowChecked() const
{
    return std::any_of(m_model->records.begin(), m_model->records.end(),
                       [](const auto& record) { return record.checked; });
}

// Any checked row makes the call clear them all: with one of three checked the first call clears
// it, the next checks all three. Returns the new state; ItemCheck is not raised.
bool ReportList::ToggleAllChecks()
{
    const bool check = !AnyRowChecked();
    for (int record = 0; record < RecordCount(); ++record)
        m_model->setChecked(record, check);
    return check;
}

QString ReportList::Caption(int record, int itemIndex) const
{
    if (record < 0 || record >= RecordCount())
        return {};
    return m_model->records[record].shown(itemIndex);
}

void ReportList::SetCellIcon(int record, int itemIndex, const QIcon& icon)
{
    if (record < 0 || record >= RecordCount())
        return;
    m_model->records[record].icons.insert(itemIndex, icon);
    // An item index without a column falls back to position 0 for the redraw, while the icon stays
    // stored under its own index.
    const QModelIndex shown = m_model->indexOfRecord(record, std::max(PositionOf(itemIndex), 0));
    if (shown.isValid())
        Q_EMIT m_model->dataChanged(shown, shown, {Qt::DecorationRole});
}

void ReportList::RemoveRecord(int record)
{
    RemoveRecords({record});
}

// Marks first and removes after, so duplicates count once and numbers out of range are ignored.
// Removal renumbers the records behind, so several must go in one call rather than by numbers
// noted before the first.
void ReportList::RemoveRecords(const QList<int>& records)
{
    std::vector<bool> removed(m_model->records.size(), false);
    for (int record : records) {
        if (record >= 0 && record < RecordCount())
            removed[record] = true;
    }
    // With nothing to remove the rebuild is skipped, which keeps the selection and the open
    // groups.
    if (std::find(removed.begin(), removed.end(), true) == removed.end())
        return;
    // Moves the kept records forward in their order: of five without 1 and 3, record 2 becomes 1
    // and record 4 becomes 2, then the tail is cut to three.
    int kept = 0;
    for (int record = 0; record < RecordCount(); ++record) {
        if (!removed[record])
            m_model->records[kept++] = std::move(m_model->records[record]);
    }
    m_model->records.resize(kept);
    Populate();
}

// Columns, grouping and sort order stay for the records added next.
void ReportList::RemoveAllRecords()
{
    m_model->records.clear();
    Populate();
}

// In ascending order; a value's place in the list is the group number the other group methods
// take. Empty while not grouped.
QStringList ReportList::GroupValues() const
{
    QStringList values;
    for (const auto& group : m_model->groups)
        values << group.value;
    return values;
}

QList<int> ReportList::RecordsOfGroup(int group) const
{
    if (group < 0 || group >= static_cast<int>(m_model->groups.size()))
        return {};
    const auto& members = m_model->groups[group].records;
    return QList<int>(members.begin(), members.end());
}

QString ReportList::GroupCaption(int group) const
{
    if (group < 0 || group >= static_cast<int>(m_model->groups.size()))
        return {};
    return m_model->groupCaption(group);
}

// Lasts until the next rebuild. An empty text brings back the caption made from the column and
// cell.
void ReportList::SetGroupCaption(int group, const QString& caption)
{
    const QModelIndex row = groupIndex(group);
    if (!row.isValid())
        return;
    m_model->groups[group].caption = caption;
    Q_EMIT m_model->dataChanged(row, row, {Qt::DisplayRole});
}

// The one range check for the group methods: an invalid index means no grouping or no such group,
// and they then do nothing.
QModelIndex ReportList::groupIndex(int group) const
{
    if (m_model->groupColumn < 0 || group < 0 || group >= static_cast<int>(m_model->groups.size()))
        return {};
    return m_model->index(group, 0);
}

void ReportList::SetGroupExpanded(int group, bool expanded)
{
    const QModelIndex row = groupIndex(group);
    if (row.isValid())
        setExpanded(row, expanded);
}

bool ReportList::IsGroupExpanded(int group) const
{
    const QModelIndex row = groupIndex(group);
    return row.isValid() && isExpanded(row);
}

void ReportList::SelectGroup(int group)
{
    const QModelIndex row = groupIndex(group);
    if (!row.isValid())
        return;
    setCurrentIndex(row);
    // Making the row current is not enough in a list with multiple selection; this leaves the
    // whole group row as the only one selected.
    selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(row);
}

int ReportList::SelectedGroup() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty() || m_model->groupColumn < 0)
        return -1;
    // The selection comes in no promised order, so the topmost row on screen decides. If that is a
    // record, the answer is -1 even with a group selected below it.
    const QModelIndex first =
        *std::min_element(rows.begin(), rows.end(), [this](const QModelIndex& a, const QModelIndex& b) {
            return visualRect(a).top() < visualRect(b).top();
        });
    return first.internalId() == kTopLevel ? first.row() : -1;
}

QList<int> ReportList::SelectedRecords() const
{
    QModelIndexList rows = selectionModel()->selectedRows();
    // Sorted by place on screen, so callers get the records from top to bottom and not in the
    // order clicked.
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex& a, const QModelIndex& b) {
        return visualRect(a).top() < visualRect(b).top();
    });
    QList<int> records;
    for (const QModelIndex& row : rows) {
        const int record = m_model->recordOf(row);
        // Selected group rows are left out and do not stand for their records; RecordsOfGroup
        // gives those.
        if (record >= 0)
            records << record;
    }
    return records;
}

int ReportList::HitTest(const QPoint& viewportPos) const
{
    // Both empty space and a group row give -1.
    return m_model->recordOf(indexAt(viewportPos));
}

QModelIndex ReportList::IndexOfRecord(int record, int itemIndex) const
{
    return m_model->indexOfRecord(record, std::max(PositionOf(itemIndex), 0));
}

void ReportList::SetColumnStyle(int style)
{
    // A number outside 0 to 4 becomes 2, which has no sheet: 7 gives the plain header.
    m_columnStyle = style >= 0 && style <= 4 ? style : 2;
    header()->setStyleSheet(headerSheetOf(m_columnStyle));
    viewport()->update();
}

void ReportList::SetCaptionFont(const QFont& font)
{
    m_model->captionFont = font;
    // The model hands out the same font for header cells and, in bold, for group rows, so both
    // places must be set.
    header()->setFont(font);
    m_model->columnChanged(0);
}

QFont ReportList::CaptionFont() const
{
    return m_model->captionFont;
}

void ReportList::SetSortCaption(const QString& caption)
{
    m_sortCaption = caption;
    applySortCaption();
}

// The set text followed by the caption of the grouping column, not of the sorted one. Ungrouped it
// is empty, which also clears the header's tooltip.
QString ReportList::SortOrderText() const
{
    const int position = PositionOf(m_model->groupColumn);
    if (position < 0)
        return {};
    return m_sortCaption + m_model->columns[position].caption;
}

void ReportList::applySortCaption()
{
    header()->setToolTip(SortOrderText());
}

// Must run after each rebuild, since spans belong to rows the reset has dropped. It opens every
// group, including those the user had closed.
void ReportList::spanGroupRows()
{
    if (m_model->groupColumn < 0)
        return;
    for (int group = 0; group < m_model->rowCount(); ++group)
        setFirstColumnSpanned(group, QModelIndex(), true);
    expandAll();
}

void ReportList::onSectionClicked(int position)
{
    if (position >= 0 && position < ColumnCount()) {
        const ReportListModel::Column& column = m_model->columns[position];
        if (column.checkPicture)
            Q_EMIT HeaderCheckClicked();
        if (column.sortable) {
            // A second click on the same column turns ascending into descending and a third turns
            // it back; another column starts ascending.
            const bool again =
                m_model->sortColumn == column.itemIndex && m_model->sortOrder == Qt::AscendingOrder;
            m_model->sortColumn = column.itemIndex;
            m_model->sortOrder = again ? Qt::DescendingOrder : Qt::AscendingOrder;
            m_model->resort();
        }
    }
    // The header marks the column the rows are ordered by, whichever header was clicked.
    const int sorted = PositionOf(m_model->sortColumn);
    // The header moves its visible mark by itself on any click, so a click on a column that cannot
    // be sorted has to be put right here.
    header()->setSortIndicatorShown(sorted >= 0);
    if (sorted >= 0)
        header()->setSortIndicator(sorted, m_model->sortOrder);
}

void ReportList::keyPressEvent(QKeyEvent* event)
{
    // Raised before the view acts, so a listener still sees the selection from before an arrow key
    // moves it.
    Q_EMIT KeyDown(event->key(), event->modifiers());
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) {
        // The page flips the check box it means; the view would flip the current cell's too.
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void ReportList::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    QTreeView::mousePressEvent(event);
    // A click on a group row's mark opens or closes the group.
    const int mark = style()->pixelMetric(QStyle::PM_SmallIconSize) + 2 * kGroupMarkMargin;
    // With 16 pixel icons the mark's zone is 16 + 2 * 4 = 24 pixels wide, counted from the row's
    // left edge.
    const bool onMark = event->position().x() - visualRect(at).left() < mark;
    // The validity check is needed because recordOf gives -1 for empty space too.
    if (event->button() == Qt::LeftButton && at.isValid() && m_model->recordOf(at) < 0 && onMark)
        setExpanded(at, !isExpanded(at));
}

void ReportList::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    const QPoint at = event->position().toPoint();
    const int record = HitTest(at);
    // Group rows and empty space raise nothing; right of the last column the item index is -1.
    if (record >= 0 && event->button() == Qt::LeftButton)
        Q_EMIT RowDblClick(record, ItemIndexAt(columnAt(at.x())));
}

void ReportList::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT MouseMove(event->buttons(), event->position().toPoint());
    QTreeView::mouseMoveEvent(event);
}

void ReportList::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    Q_EMIT GotFocus();
}

void ReportList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // Selections made by code come through here as well, but a rebuild empties the selection
    // without this signal.
    QTreeView::selectionChanged(selected, deselected);
    Q_EMIT SelectionChanged();
}
