/*
 * Sets up the tool panel's four report lists from tables of columns. InitReportControls derives
 * one caption font, then takes each list through setAppearance and addColumns, which gets every
 * header text from CaptionOf. The item indexes in the tables are also the keys for visibility,
 * sorting, grouping and later caption changes, so a table row and the code that addresses its
 * cells must change together.
 */
#include "ui/plug/ToolPanelReportLists.h"

#include "app/UiText.h"
#include "platform/ui/ReportList.h"

namespace ToolPanelReportLists {

namespace {

constexpr int kSortCaption = 1516;
constexpr int kDayCaption = 813;
// The column style the Windows Native theme uses, which three lists start with.
constexpr int kNativeColumnStyle = 2;

void addColumns(ReportList& list, const QList<Column>& columns, bool withoutColons)
{
    for (const Column& column : columns) {
        list.AddColumn(column.itemIndex, CaptionOf(column, withoutColons), column.width, column.resizable);
        list.SetColumnVisible(column.itemIndex, column.shown);
        list.SetColumnSortable(column.itemIndex, column.sortable);
        if (column.checkPicture) {
            list.SetColumnAlignment(column.itemIndex, Qt::AlignCenter);
            list.SetHeaderCheckPicture(column.itemIndex);
        }
    }
}

void setAppearance(ReportList& list, const QFont& captionFont)
{
    list.SetCaptionFont(captionFont);
    list.SetSortCaption(AppInit::UIText(kSortCaption));
}

} // namespace

QList<Column> HistoryColumns()
{
    // The values follow the field order of Column: the row with text 809 is 220 pixels wide,
    // resizable, shown, without a check picture and sortable.
    return {
        {0, 0, 18, false, true, true, false},
        {nHistColUrl, 809, 220, true, true, false, true},
        {2, 810, 220, true, true, false, true},
        {3, 811, 120, true, true, false, true},
        {nHistColItemId, 0, 200, true, false, false, false},
        // Its caption is set after the column is made.
        {nHistColDay, 0, 200, true, false, false, false},
    };
}

QList<Column> EngineColumns()
{
    return {
        {0, 0, 18, false, true, true, false},
        {1, 1501, 320, true, true, false, false},
        {2, 1511, 200, true, true, false, false},
        {3, 0, 20, true, false, false, false},
    };
}

QList<Column> BookmarkHitColumns()
{
    return {
        {0, 1301, 100, true, true, false, false},
        {1, 1302, 100, true, true, false, false},
        {2, 1303, 100, true, true, false, false},
        {3, 0, 20, true, false, false, false},
    };
}

QList<Column> MediaHitColumns()
{
    return {
        {0, 1172, 100, true, true, false, false}, {1, 1158, 100, true, true, false, false},
        {2, 1159, 100, true, true, false, false}, {3, 1171, 100, true, true, false, false},
        {4, 0, 20, true, false, false, false},
    };
}

QString CaptionOf(const Column& column, bool withoutColons)
{
    // Text id 0 stands for no caption, as in the hidden key columns, so it must not reach the text
    // lookup.
    if (column.textId == 0)
        return {};
    QString caption = AppInit::UIText(column.textId);
    if (withoutColons)
        caption.remove(QLatin1Char(':'));
    return caption;
}

void InitReportControls(ReportList& history, ReportList& engines, ReportList& bookmarkHits,
                        ReportList& mediaHits)
{
    // A plain font with the face and size of the history list's text.
    const QFont text = history.font();
    // Only family and size are carried over, so bold or italic in the list's own font does not
    // reach the captions.
    QFont captionFont(text.family());
    // Qt reports a point size of -1 for a font whose size was set in pixels; the pixel size is
    // copied in that case.
    if (text.pointSizeF() > 0)
        captionFont.setPointSizeF(text.pointSizeF());
    else
        captionFont.setPixelSize(text.pixelSize());

    setAppearance(history, captionFont);
    history.SetRowCheckBoxes(true);
    addColumns(history, HistoryColumns(), false);
    // The day column has text id 0 in its table, so addColumns left its header blank. Caption and
    // grouping both address the column by index and therefore come after addColumns.
    history.SetColumnCaption(nHistColDay, AppInit::UIText(kDayCaption));
    history.GroupBy(nHistColDay);

    engines.RemoveAllRecords();
    engines.SetRowCheckBoxes(true);
    engines.SetColumnStyle(kNativeColumnStyle);
    setAppearance(engines, captionFont);
    addColumns(engines, EngineColumns(), false);

    // The pairs hold the lists' addresses, so the loop changes the caller's own lists.
    for (auto [hits, columns] :
         {std::pair{&bookmarkHits, BookmarkHitColumns()}, std::pair{&mediaHits, MediaHitColumns()}}) {
        hits->RemoveAllRecords();
        hits->SetColumnStyle(kNativeColumnStyle);
        setAppearance(*hits, captionFont);
        addColumns(*hits, columns, true);
    }
}

} // namespace ToolPanelReportLists
