/*
 * Builds a table of checkable rows for one of eight modes and turns the final ticks into results
 * on the hand-over. The mode given at construction decides the columns, the source Fill reads and
 * what ApplyOk writes. A user's change comes back through the model's itemChanged signal to
 * OnRowCheck, which restyles the row and works out again whether OK is enabled. Code that changes
 * cells itself raises m_updating first, so that its own signals are ignored. Filling, styling and
 * ApplyOk address cells by column number, so a change to the column layout has to be made in all
 * of them.
 */
#include "bookmarks/exchange/UrlChecklist.h"

#include "app/UiText.h"
#include "app/UniqSortStrCollection.h"
#include "bookmarks/BookmarkCollection.h"
#include "history/HistoryItem.h"
#include "platform/ui/PlainText.h"

#include <QScopedValueRollback>
#include <QUrl>
#include <algorithm>

using AppInit::UIText;

namespace {

constexpr int kCheckColumn = 0;
// Also the first flag column of these modes: StyleCell treats this column and those to its right
// as check boxes, and those to its left as text.
constexpr int kFeedColumn = 4; // modes 0 and 1
constexpr int kSpaceKey = 32;

QString withoutColon(const QString& text)
{
    return QString(text).remove(':').trimmed();
}

bool isWindowMode(int mode)
{
    return mode >= 4 && mode <= 6;
}

// An address as a person reads it, in rows that only show it: letters of any script instead
// of their percent-encoding, and no password. The entry behind the row keeps it as stored.
QString readableAddress(const QString& address)
{
    const QUrl url(address);
    // Text that does not parse, or parses without a scheme, is shown exactly as stored.
    return url.isValid() && !url.scheme().isEmpty() ? url.toDisplayString() : address;
}

} // namespace

UrlChecklist::UrlChecklist(int mode, QObject* parent) : QObject(parent), m_mode(mode)
{
    connect(&m_model, &QStandardItemModel::itemChanged, this, &UrlChecklist::ItemChanged);
    m_model.setHorizontalHeaderLabels(ColumnCaptions());
}

QString UrlChecklist::Caption(bool bkAddInto) const
{
    switch (m_mode) {
    case 0:
    case 1:
        return UIText(bkAddInto ? 1094 : 1093);
    case 2:
        return UIText(1095);
    case 3:
        return UIText(1096);
    case 7:
        return UIText(1620);
    default:
        return isWindowMode(m_mode) ? UIText(1098) : QString();
    }
}

QStringList UrlChecklist::ColumnCaptions() const
{
    // The first three columns are common to the modes. The rest must match in number both
    // ColumnWidths and the cells AddRow receives: seven columns in modes 0 and 1, four in the
    // window modes, five in mode 7, three otherwise.
    QStringList captions{QString(), UIText(810), withoutColon(UIText(1302))};
    if (AllowsEditing())
        captions << withoutColon(UIText(1303)) << UIText(1305) << UIText(713) << UIText(714);
    else if (isWindowMode(m_mode))
        captions << UIText(1099);
    else if (m_mode == 7)
        captions << UIText(1099) << UIText(1305);
    return captions;
}

QList<int> UrlChecklist::ColumnWidths() const
{
    if (AllowsEditing())
        return {18, 420, 420, 300, 220, 210, 210};
    if (isWindowMode(m_mode))
        return {18, 1275, 1275, 230};
    if (m_mode == 7)
        return {18, 570, 570, 210, 210};
    return {18, 1500, 1500};
}

void UrlChecklist::Clear()
{
    // Removing the rows keeps the header captions set in the constructor, which the model's own
    // clear() would drop as well.
    m_model.removeRows(0, m_model.rowCount());
}

// Lays a row out as check box, texts, then flags, so the number of texts decides where the flags
// land: three texts put them in columns 4 to 6, two texts put them from column 3 on.
QStandardItem* UrlChecklist::AddRow(int number, const QStringList& texts, const QList<int>& flags)
{
    QList<QStandardItem*> cells;
    auto* check = new QStandardItem;
    check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    check->setCheckState(Qt::Checked);
    // Modes 0 and 1 pass 0 and store nothing; Number() then reads an empty value and returns 0.
    if (number > 0)
        check->setData(number, NumberRole);
    cells << check;
    for (const QString& text : texts) {
        auto* cell = new QStandardItem(text);
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // A text cut to its column's width is read whole in the tooltip.
        cell->setToolTip(PlainText::ToolTip(text));
        cells << cell;
    }
    for (int flag : flags) {
        auto* cell = new QStandardItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        cell->setCheckState(flag ? Qt::Checked : Qt::Unchecked);
        cells << cell;
    }
    const QScopedValueRollback<bool> updating(m_updating, true);
    m_model.appendRow(cells);
    const int row = m_model.rowCount() - 1;
    // The row must already be in the model, since StyleCell finds cells by row and column. In
    // modes 0 and 1 this step also gives the new cells their editable or checkable flag, which
    // they were created without.
    for (int column : StyledColumns())
        StyleCell(row, column, true, kUncheckedByRow);
    return check;
}

void UrlChecklist::Fill(const UrlListHandover& handover, const QList<WindowRow>& windows)
{
    switch (m_mode) {
    case 0:
        FillOpenWindowBookmarkRows(windows);
        break;
    case 1:
        if (handover.URLList)
            FillUrlListRows(*handover.URLList);
        break;
    case 2:
    case 3:
        if (handover.UrlCollection)
            FillUrlCollectionRows(*handover.UrlCollection);
        break;
    case 4:
    case 5:
    case 6: {
        qint64 active = 0;
        // Browser and windows are read as parallel lists: the active form's position in one gives
        // its handle in the other. Without a match active stays 0.
        for (qsizetype i = 0; i < handover.Browser.size(); ++i) {
            if (handover.Browser.at(i) && handover.Browser.at(i) == handover.ActiveForm)
                active = windows.value(i).handle;
        }
        FillWindowRows(windows, active);
        break;
    }
    case 7:
        if (handover.SessionItems)
            FillSessionRows(*handover.SessionItems);
        break;
    default:
        break;
    }
    // OK starts enabled whatever was listed, even with no rows; later ticks decide it anew.
    SetOkEnabled(true);
}

void UrlChecklist::FillOpenWindowBookmarkRows(const QList<WindowRow>& windows)
{
    Clear();
    for (const WindowRow& window : windows)
        AddRow(0, {window.caption, window.address, QString()},
               {window.hasFeed, window.adressbar, window.toolbar});
}

void UrlChecklist::FillUrlListRows(const UniqSortStrCollection& links)
{
    Clear();
    const QStringList& urls = links.SortedStrCollection();
    const QStringList& texts = links.SortedStrCollection2();
    for (qsizetype i = 0; i < urls.size(); ++i) {
        // value() yields an empty text when the second list is shorter, and the address then
        // stands in as the title.
        const QString text = texts.value(i);
        AddRow(0, {text.trimmed().isEmpty() ? urls.at(i) : text, urls.at(i), QString()}, {false, true, true});
    }
}

void UrlChecklist::FillUrlCollectionRows(const BookmarkCollection& bookmarks)
{
    Clear();
    // Positions count from 1 and are kept as the row's number, from which ApplyOk later makes the
    // key of an entry to remove.
    for (int position = 1; position <= bookmarks.Count(); ++position)
        AddRow(position, {bookmarks.Item(position).Titel, bookmarks.Item(position).URL}, {});
}

void UrlChecklist::FillWindowRows(const QList<WindowRow>& windows, qint64 activeHandle)
{
    Clear();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const WindowRow& window = windows.at(i);
        if (m_mode == 5 && window.handle == activeHandle)
            continue;
        if (m_mode == 6 && !window.isPopup)
            continue;
        // The number is the window's place in the whole list, so rows left out leave gaps: with
        // three windows and the second one active, mode 5 numbers its rows 1 and 3, and ApplyOk
        // still finds the right windows at indexes 0 and 2.
        AddRow(static_cast<int>(i) + 1, {window.caption, readableAddress(window.address)}, {window.isPopup});
    }
}

void UrlChecklist::FillSessionRows(const QList<HistoryItem>& entries)
{
    Clear();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const HistoryItem& entry = entries.at(i);
        AddRow(static_cast<int>(i) + 1, {entry.Title(), readableAddress(entry.URL())},
               {entry.IsPopup(), entry.IsRSS()});
    }
}

// Column 0 is left out in every mode: in modes 0 and 1 StyleCell would make the check box cell
// editable as text.
QList<int> UrlChecklist::StyledColumns() const
{
    if (AllowsEditing())
        return {1, 2, 3, 4, 5, 6};
    if (isWindowMode(m_mode))
        return {1, 2, 3};
    return {1, 2};
}

void UrlChecklist::StyleCell(int row, int column, bool enabled, QRgb uncheckedText)
{
    QStandardItem* cell = m_model.item(row, column);
    if (!cell)
        return;
    // Changing flags or colours makes the model report the item as changed. When a caller has
    // already raised the flag, the rollback puts back true, not false, so the outer guard holds
    // until its own scope ends.
    const QScopedValueRollback<bool> updating(m_updating, true);
    if (AllowsEditing()) {
        // Text cells are edited in place; flag cells are changed by their boxes.
        const Qt::ItemFlag change = column >= kFeedColumn ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        // Only the one bit changes, so the cells of an unchecked row stay selectable and keep
        // their text and ticks.
        cell->setFlags(enabled ? (cell->flags() | change) : (cell->flags() & ~change));
    }
    cell->setBackground(enabled ? QColor(Qt::white) : m_paintBackground);
    cell->setForeground(enabled ? QColor(Qt::black) : QColor(uncheckedText));
}

bool UrlChecklist::IsChecked(int row) const
{
    const QStandardItem* check = m_model.item(row, kCheckColumn);
    return check && check->checkState() == Qt::Checked;
}

// Unless m_updating is raised, a real change of state runs OnRowCheck through the model's signal.
// Callers that do the follow-up themselves raise it first.
void UrlChecklist::SetChecked(int row, bool checked)
{
    if (QStandardItem* check = m_model.item(row, kCheckColumn))
        check->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

int UrlChecklist::Number(int row) const
{
    const QStandardItem* check = m_model.item(row, kCheckColumn);
    return check ? check->data(NumberRole).toInt() : 0;
}

bool UrlChecklist::AnyRowChecked() const
{
    for (int row = 0; row < m_model.rowCount(); ++row) {
        if (IsChecked(row))
            return true;
    }
    return false;
}

void UrlChecklist::SetOkEnabled(bool enabled)
{
    if (m_okEnabled == enabled)
        return;
    m_okEnabled = enabled;
    Q_EMIT okEnabledChanged(enabled);
}

void UrlChecklist::ItemChanged(QStandardItem* item)
{
    // Texts edited in place arrive here too; for them OnRowCheck changes no styling and only works
    // out OK again.
    if (!m_updating && item)
        OnRowCheck(item->row(), item->column());
}

void UrlChecklist::OnRowCheck(int row, int column)
{
    if (column == kCheckColumn) {
        const bool checked = IsChecked(row);
        for (int styled : StyledColumns())
            StyleCell(row, styled, checked, kUncheckedByRow);
    } else if (column == kFeedColumn && AllowsEditing()) {
        // A feed opens without bars: its bar flags are cleared and locked while it is one.
        const QStandardItem* feed = m_model.item(row, kFeedColumn);
        const bool isFeed = feed && feed->checkState() == Qt::Checked;
        const QScopedValueRollback<bool> updating(m_updating, true);
        for (int bar : {5, 6}) {
            QStandardItem* cell = m_model.item(row, bar);
            if (!cell)
                continue;
            // Unticking the feed later unlocks the bars but does not bring back the ticks cleared
            // here.
            if (isFeed)
                cell->setCheckState(Qt::Unchecked);
            cell->setFlags(isFeed ? (cell->flags() & ~Qt::ItemIsUserCheckable)
                                  : (cell->flags() | Qt::ItemIsUserCheckable));
        }
    }
    SetOkEnabled(AnyRowChecked());
}

void UrlChecklist::OnListKeyDown(int key, const QList<int>& selectedRows)
{
    // The check for an empty selection also protects min_element below, whose result could not be
    // dereferenced without rows.
    if (key != kSpaceKey || selectedRows.isEmpty())
        return;
    // The first selected row in list order, whatever order the selection was made in.
    const int row = *std::min_element(selectedRows.cbegin(), selectedRows.cend());
    {
        // With the signal ignored during the toggle, the explicit call below is the only run of
        // OnRowCheck.
        const QScopedValueRollback<bool> updating(m_updating, true);
        SetChecked(row, !IsChecked(row));
    }
    OnRowCheck(row, kCheckColumn);
}

void UrlChecklist::OnHeaderClick()
{
    // Decided once, before a row changes. Asked again inside the loop, the answer would turn as
    // soon as the first row was ticked.
    const bool check = !AnyRowChecked();
    for (int row = 0; row < m_model.rowCount(); ++row) {
        {
            const QScopedValueRollback<bool> updating(m_updating, true);
            SetChecked(row, check);
        }
        // Styled here and not through OnRowCheck, because rows unchecked by the header take their
        // own shade of grey.
        for (int styled : StyledColumns())
            StyleCell(row, styled, check, kUncheckedByHeader);
    }
    SetOkEnabled(check);
}

QList<int> UrlChecklist::RowNumbers(bool checked) const
{
    QList<int> numbers;
    for (int row = 0; row < m_model.rowCount(); ++row) {
        if (IsChecked(row) == checked)
            numbers.append(Number(row));
    }
    return numbers;
}

void UrlChecklist::ApplyOk(UrlListHandover& handover) const
{
    switch (m_mode) {
    case 0:
    case 1: {
        // No events run between the adds: until the one save the archive holds them unsaved,
        // and an event could reload it or close the page that receives them.
        int added = 0;
        for (int row = 0; row < m_model.rowCount(); ++row) {
            if (!IsChecked(row))
                continue;
            auto flag = [this, row](int column) {
                const QStandardItem* cell = m_model.item(row, column);
                return cell && cell->checkState() == Qt::Checked;
            };
            Bookmark bookmark;
            // The texts come from the cells, not from the source, so what the user typed in place
            // is what is handed on. AddRow got three texts in these modes, so columns 1 to 3
            // exist.
            bookmark.Titel = m_model.item(row, 1)->text();
            bookmark.URL = m_model.item(row, 2)->text();
            bookmark.Info = m_model.item(row, 3)->text();
            bookmark.IsFeed = flag(4);
            bookmark.Adresszeile = flag(5);
            bookmark.Toolbar = flag(6);
            if (handover.AddBkmToArchive) {
                handover.AddBkmToArchive(bookmark, handover.BkAddInto, true);
                ++added;
            }
            if (handover.RefreshBookmarkTree)
                handover.RefreshBookmarkTree();
        }
        // Without an AddBkmToArchive callback the count stays 0 and nothing is saved.
        if (added > 0 && handover.SaveArchive)
            handover.SaveArchive();
        break;
    }
    case 2:
    case 3:
        if (handover.UrlCollection) {
            for (int number : RowNumbers(false))
                handover.UrlCollection->Remove(BookmarkCollection::KeyOf(number));
        }
        break;
    case 4:
    case 5:
    case 6:
        for (int number : RowNumbers(true)) {
            // Numbers count from 1 and the list from 0, so number 3 is index 2. The range test
            // passes over 0, which Number() gives for a row without a stored number, and anything
            // beyond the list.
            if (number >= 1 && number <= handover.Browser.size())
                handover.CloseCollection.append(handover.Browser.at(number - 1));
        }
        break;
    case 7:
        // Appended to whatever the list already holds, and the reload flag is set even when no
        // number is added.
        handover.OpenCollection.append(RowNumbers(true));
        handover.bReloadSession = true;
        break;
    default:
        break;
    }
}

// In modes 0, 1 and 4 to 6 cancelling leaves the hand-over untouched.
void UrlChecklist::ApplyCancel(UrlListHandover& handover) const
{
    if ((m_mode == 2 || m_mode == 3) && handover.UrlCollection)
        handover.UrlCollection->Clear();
    else if (m_mode == 7)
        handover.bReloadSession = false;
}
