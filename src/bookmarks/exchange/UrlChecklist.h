#pragma once

#include "bookmarks/exchange/UrlListHandover.h"

#include <QColor>
#include <QObject>
#include <QStandardItemModel>

// The rows of the URL checklist dialog and their rules, without the window: one row per item
// of the mode's source, a check box in column 0 that starts checked, the row's number kept
// beside it, cells that follow their row's check state, and the OK and Cancel actions of each
// mode.
class UrlChecklist : public QObject
{
    Q_OBJECT

public:
    // One open browser window as the window modes list it.
    struct WindowRow
    {
        qint64 handle = 0;
        QString caption;
        QString address;
        bool isPopup = false;
        bool hasFeed = false;
        bool adressbar = false;
        bool toolbar = false;
    };

    // Text colours of an unchecked row's cells: by its own box, and by the header.
    static constexpr QRgb kUncheckedByRow = qRgb(204, 204, 204);
    static constexpr QRgb kUncheckedByHeader = qRgb(187, 187, 187);
    // The number kept in column 0.
    static constexpr int NumberRole = Qt::UserRole + 1;

    explicit UrlChecklist(int mode, QObject* parent = nullptr);

    int Mode() const { return m_mode; }
    QStandardItemModel& model() { return m_model; }
    const QStandardItemModel& model() const { return m_model; }

    QString Caption(bool bkAddInto) const;
    // Column captions and initial widths (relative units) of the mode.
    QStringList ColumnCaptions() const;
    QList<int> ColumnWidths() const;
    // The column of the addresses, and whether a column holds check boxes (a flag per row).
    static constexpr int kAddressColumn = 2;
    bool IsFlagColumn(int column) const { return column >= (AllowsEditing() ? 4 : 3); }
    // Whether the cells of columns 1 to 6 can be changed in place (modes 0 and 1).
    bool AllowsEditing() const { return m_mode == 0 || m_mode == 1; }
    // The background of cells that are not editable, as the list's paint settings give it.
    void setPaintBackground(const QColor& colour) { m_paintBackground = colour; }

    // Fills the rows from the hand-over's source for the mode.
    void Fill(const UrlListHandover& handover, const QList<WindowRow>& windows);
    void FillOpenWindowBookmarkRows(const QList<WindowRow>& windows);
    void FillUrlListRows(const UniqSortStrCollection& links);
    void FillUrlCollectionRows(const BookmarkCollection& bookmarks);
    void FillWindowRows(const QList<WindowRow>& windows, qint64 activeHandle);
    void FillSessionRows(const QList<HistoryItem>& entries);

    // A check box of a row changed (column 0, or a flag of modes 0 and 1).
    void OnRowCheck(int row, int column);
    // The space bar with the selected rows: toggles the box of the first selected row in list order.
    void OnListKeyDown(int key, const QList<int>& selectedRows);
    // A click on the check column's header: unchecks every row when any is checked, else
    // checks them all.
    void OnHeaderClick();

    bool AnyRowChecked() const;
    bool OkEnabled() const { return m_okEnabled; }
    bool IsChecked(int row) const;
    void SetChecked(int row, bool checked);
    int Number(int row) const;

    // The mode's OK and Cancel actions on the hand-over's fields.
    void ApplyOk(UrlListHandover& handover) const;
    void ApplyCancel(UrlListHandover& handover) const;

Q_SIGNALS:
    void okEnabledChanged(bool enabled);

private:
    void Clear();
    QStandardItem* AddRow(int number, const QStringList& texts, const QList<int>& flags);
    QList<int> StyledColumns() const;
    void StyleCell(int row, int column, bool enabled, QRgb uncheckedText);
    void SetOkEnabled(bool enabled);
    void ItemChanged(QStandardItem* item);
    QList<int> RowNumbers(bool checked) const;

    int m_mode;
    QStandardItemModel m_model;
    QColor m_paintBackground = Qt::white;
    bool m_okEnabled = true;
    bool m_updating = false;
};
