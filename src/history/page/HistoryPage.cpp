/*
 * Fills the tool panel's report list with one row per visit, grouped by day, and turns clicks,
 * keys and commands into opening or deleting visits. Events and commands go through Run, which
 * logs errors and drops the action while a fill is running. A fill reads the day files one by one
 * and stores with each row its file's day name, its number and its address; opening and deleting
 * find the visit again by these three. After rows are filled in or removed, the list is populated
 * first and its groups arranged second, since arranging works on fresh groups.
 */
#include "history/page/HistoryPage.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/Notices.h"
#include "app/UiText.h"
#include "app/settings/PreferExt.h"
#include "history/HistoryDate.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/ReportList.h"
#include "ui/plug/ToolPanel.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/plug/ToolPanelHost.h"
#include "ui/plug/ToolPanelReportLists.h"
#include "ui/services/BrowsingHistory.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>

using AppInit::UIText;
using ToolPanelReportLists::nHistColDay;
using ToolPanelReportLists::nHistColItemId;
using ToolPanelReportLists::nHistColUrl;

namespace {

// The place of the time among the values AddHistoryRow passes, counted from 0.
constexpr int kHistColTime = 3;
// This and the constants below are numbers of interface texts, looked up through UIText.
constexpr int kDayColumnCaption = 813;
constexpr int kDeleteDayQuestion = 814;
constexpr int kDeleteCheckedQuestion = 815;
constexpr int kDeleteRowQuestion = 818;
constexpr int kHistoryMessageTitle = 1113;

QIcon historyRowIcon(HistoryPageDay::RowIcon icon)
{
    switch (icon) {
    case HistoryPageDay::RowIcon::Media:
        return QIcon(QStringLiteral(":/vantrel/history/media.png"));
    case HistoryPageDay::RowIcon::Feed:
        return QIcon(QStringLiteral(":/vantrel/history/feed.png"));
    case HistoryPageDay::RowIcon::Picture:
        return QIcon(QStringLiteral(":/vantrel/history/picture.png"));
    case HistoryPageDay::RowIcon::Page:
        // Page leaves the switch for the return below, which also serves a value outside the
        // enumeration. Without a default label the compiler can warn when a new icon is not
        // handled.
        break;
    }
    return QIcon(QStringLiteral(":/vantrel/history/page.png"));
}

// A step of the fill whose failure only skips that step.
void historyFillStep(const std::function<void()>& step)
{
    // A standard exception ends here without a log entry, so a day that throws does not keep the
    // following days from being read. Anything not derived from std::exception still ends the
    // fill.
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

HistoryPage::HistoryPage(const ToolPageSite& site) : m_site(site) {}

std::unique_ptr<ToolPage> HistoryPageMaker::MakePage(const ToolPageSite& site)
{
    return std::make_unique<HistoryPage>(site);
}

BrowsingHistory& HistoryPage::History() const
{
    return m_site.host.services().history();
}

// An action asked for during a fill is dropped, not kept for later, since the fill is replacing
// the records it would work on. The fill sets m_filling itself, after Run has let it through.
void HistoryPage::Run(const char* tag, const std::function<void()>& action)
{
    // The commands wait for a fill that yields to the message loop.
    if (!m_filling)
        AppInit::RunLogged(QString::fromLatin1(tag), action);
}

// Connects the list's signals, with the page as context object so that Qt cuts the connections
// when the page is destroyed. To be called once per page: after a second call one header click
// would toggle the checks twice and so undo itself.
void HistoryPage::Load()
{
    ReportList* list = m_site.reportList;
    connect(list, &ReportList::ItemCheck, this, [this](int record) {
        Run("frmTools_ReportControl1_ItemCheck()", [=, this] { ShowHistoryRowStatus(record); });
    });
    connect(list, &ReportList::SelectionChanged, this, [this] {
        Run("frmTools_ReportControl1_SelectionChanged()", [this] {
            const ReportList& rows = *m_site.reportList;
            const QList<int> records = rows.SelectedRecords();
            // A group has no address, so the status text is emptied; with neither a group nor a
            // row selected the text stays as it was.
            if (rows.SelectedGroup() >= 0)
                m_site.host.SetStatusbarText(QString(), 0);
            else if (!records.isEmpty())
                m_site.host.SetStatusbarText(UrlOf(records.first()), 0);
            UpdateHistoryCommands();
        });
    });
    connect(list, &ReportList::KeyDown, this,
            [this](int key) { Run("frmTools_ReportControl1_KeyDown()", [=, this] { OnKeyDown(key); }); });
    connect(list, &ReportList::RowDblClick, this, [this](int, int itemIndex) {
        Run("frmTools_ReportControl1_RowDblClick()", [=, this] {
            // A double click on the check box only checks.
            if (itemIndex > 0 && m_site.reportList->RecordCount() > 0)
                OpenHistoryItem();
        });
    });
    connect(list, &ReportList::HeaderCheckClicked, this,
            [this] { Run("frmTools_ReportControl1_MouseUp()", [this] { ToggleHistoryChecks(); }); });
}

void HistoryPage::Show()
{
    // Coming back to a page that has rows does not read the files again; RefreshHistory does that.
    // A list left empty is filled anew at each showing.
    if (m_site.reportList->RecordCount() == 0)
        Run("frmTools.LoadHistoryList()", [this] { LoadHistoryList(); });
    SetEnabled(ToolCommand::LoadHistorySelection, false);
    SetEnabled(ToolCommand::RefreshHistory, true);
}

// True means that the id is one of this page's commands, even when Run dropped the action because
// of a running fill.
bool HistoryPage::Execute(int id)
{
    switch (id) {
    case ToolCommand::RefreshHistory:
        Run("frmTools.LoadHistoryList()", [this] { LoadHistoryList(); });
        return true;
    case ToolCommand::LoadHistorySelection:
        Run("frmTools.OpenSelectedHistory()", [this] { OpenSelectedHistory(); });
        return true;
    case ToolCommand::DeleteHistory:
        // A negative group means that no group is selected, and the deletion then goes by the
        // checked rows.
        Run("frmTools.DeleteHistorySelection()",
            [this] { DeleteHistorySelection(m_site.reportList->SelectedGroup()); });
        return true;
    default:
        return false;
    }
}

bool HistoryPage::KeyAction(ToolKey key)
{
    switch (key) {
    case ToolKey::Refresh:
        Run("frmTools.LoadHistoryList()", [this] { LoadHistoryList(); });
        return true;
    case ToolKey::SelectAll:
        Run("frmTools.ToggleHistoryChecks()", [this] { ToggleHistoryChecks(); });
        return true;
    // On this page the Save key opens the checked visits, just as LoadHistorySelection does.
    case ToolKey::Save:
        Run("frmTools.OpenSelectedHistory()", [this] { OpenSelectedHistory(); });
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- the rows

QString HistoryPage::DayNameOf(int record) const
{
    return m_site.reportList->Value(record, kHistColDayName);
}

// Turns the text stored by AddHistoryRow back into the number; a cell that holds no number gives
// 0.
int HistoryPage::NumberOf(int record) const
{
    return m_site.reportList->Value(record, nHistColItemId).toInt();
}

QString HistoryPage::UrlOf(int record) const
{
    return m_site.reportList->Value(record, nHistColUrl);
}

bool HistoryPage::AnyChecked() const
{
    return m_site.reportList->AnyRowChecked();
}

// ---------------------------------------------------------------- the fill

void HistoryPage::LoadHistoryList()
{
    ReportList& list = *m_site.reportList;
    // The event processing below can run code that destroys this page, so the pointer is tested
    // after it before any member is used.
    QPointer<HistoryPage> alive(this);
    // The days left out are told once the list is filled, not between two days.
    const Notices::Hold quiet;
    m_filling = true;
    m_site.panel.Window().setCursor(Qt::WaitCursor);
    // Runs on every way out, including the return after the page is gone, when neither m_filling
    // nor the window may be touched.
    const auto restore = qScopeGuard([&] {
        if (!alive)
            return;
        m_filling = false;
        m_site.panel.Window().unsetCursor();
    });
    const bool firstFill = m_site.host.TakeHistoryFirstLoad();
    QStringList dayNames;
    QString folder;
    // Visits still in memory reach their files before the files are listed, so a day begun since
    // the last save can be found.
    historyFillStep([&] { History().SaveHistory(); });
    historyFillStep([&] {
        // If this throws, dayNames stays empty and the page ends up without rows.
        History().EnumHistoryFiles(AppInit::State().sHistFolder);
        dayNames = History().HistoryFiles();
        folder = History().HistoryFolder();
    });
    list.RemoveAllRecords();
    m_daysLeftOut.clear();
    // A copy named "13.12.2025 (2).xml" lists as its day, which is read once.
    QSet<QString> read;
    for (const QString& dayName : dayNames) {
        // Visits are recorded meanwhile; clicks and keys wait for the fill.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Both conditions can come about during the event processing just above, so they are
        // tested for each day and not once before the loop.
        if (!alive || AppInit::State().bAppClosing)
            return;
        // The file is looked for under the plain day name. A day whose file has gone since the
        // listing is skipped, and so is one of which only a copy such as "13.12.2025 (2).xml" is
        // there.
        if (read.contains(dayName) || !QFileInfo::exists(folder + '/' + dayName + QStringLiteral(".xml")))
            continue;
        read.insert(dayName);
        historyFillStep([&] { LoadHistoryDay(dayName, firstFill); });
    }
    // Cleared here and not left to the guard, so that Run no longer drops signals the list may
    // send while it is populated and today's group is selected.
    m_filling = false;
    historyFillStep([&] { History().SaveHistory(); });
    list.Populate();
    ArrangeHistoryGroups();
    SetEnabled(ToolCommand::LoadHistorySelection, false);
    SetEnabled(ToolCommand::RefreshHistory, true);
    UpdateHistoryCommands();
    TellDaysLeftOut();
}

// Names each unreadable file once in the life of the page: m_toldLeftOut keeps what was told, so a
// refresh speaks only of new ones. The texts compared include the reason, so a file that fails for
// another reason is told again.
void HistoryPage::TellDaysLeftOut()
{
    QStringList untold;
    for (const QString& day : std::as_const(m_daysLeftOut)) {
        if (!m_toldLeftOut.contains(day))
            untold.append(day);
    }
    if (untold.isEmpty())
        return;
    m_toldLeftOut.append(untold);
    AppInit::TellNotice(&m_site.panel.Window(), QMessageBox::Warning, UIText(kHistoryMessageTitle),
                        QStringLiteral("These days are left out of the history because their files cannot "
                                       "be read; each file is left as it is:") +
                            QStringLiteral("\n\n") + untold.join('\n'));
}

void HistoryPage::LoadHistoryDay(const QString& dayName, bool firstFill)
{
    // The day in memory reaches its file first, so nothing recorded is read past; nothing
    // runs between the reading and the reload that could record a visit.
    History().SaveHistory();
    const HistoryPageDay::Day day = HistoryPageDay::LoadHistoryDay(
        History().HistoryFolder(), dayName + QStringLiteral(".xml"), QDate::currentDate(), firstFill);
    // The reading has just put numbers into the file that the store's copy in memory may lack.
    // Without the reload a later save could write the old state over them, and the rows would no
    // longer match the file.
    if (day.outcome == HistoryPageDay::FileOutcome::Written)
        History().ReloadHistoryDay(dayName);
    if (day.outcome == HistoryPageDay::FileOutcome::Unreadable)
        m_daysLeftOut.append(
            QDir::toNativeSeparators(History().HistoryFolder() + '/' + dayName + QStringLiteral(".xml")) +
            QStringLiteral(" (") + day.unreadReason + ')');
    // An unreadable or deleted day has no rows, so nothing is added for it.
    for (const HistoryPageDay::Row& row : day.rows)
        AddHistoryRow(dayName, day.day, row);
}

// Adds one record of seven values: the check box cell, address, title, time, number, day and day
// name. Time and day are stored in a plain form and shown through separate captions, so
// ArrangeHistoryGroups can compare the ISO day whatever the locale. The day name is stored besides
// the day because the two can differ, and the file is found by its name.
void HistoryPage::AddHistoryRow(const QString& dayName, const QDate& day, const HistoryPageDay::Row& row)
{
    bool picture = false;
    const bool media = m_site.host.IsWMPUrl(row.url, false, true, &picture);
    ReportList& list = *m_site.reportList;
    const int record = list.AddRecord({QString(), row.url, row.title, HistoryDate::TimeText(row.time),
                                       QString::number(row.number), day.toString(Qt::ISODate), dayName},
                                      {{kHistColTime, HistoryPageDay::TimeCaption(row.time)},
                                       {nHistColDay, HistoryPageDay::DayCaption(day)}});
    list.SetCellIcon(record, nHistColUrl, historyRowIcon(HistoryPageDay::IconOf(row.rss, media, picture)));
}

// Shortens the group captions, unfolds and selects today's group and folds the others. It needs a
// Populate before each call: it cuts a fixed number of characters, so a second run on the same
// captions would cut into the day itself.
void HistoryPage::ArrangeHistoryGroups()
{
    ReportList& list = *m_site.reportList;
    // A group's caption begins with the day column's caption and two more characters; a column
    // caption of 4 characters makes a prefix of 6.
    const qsizetype prefix = UIText(kDayColumnCaption).size() + 2;
    const QDate today = QDate::currentDate();
    for (int group = 0; group < list.GroupValues().size(); ++group) {
        list.SetGroupCaption(group, list.GroupCaption(group).mid(prefix));
        const QList<int> records = list.RecordsOfGroup(group);
        // The rows are grouped by day, so the first one speaks for its group. The empty test comes
        // first because first() needs an element.
        const bool isToday = !records.isEmpty() && QDate::fromString(list.Value(records.first(), nHistColDay),
                                                                     Qt::ISODate) == today;
        list.SetGroupExpanded(group, isToday);
        if (isToday)
            list.SelectGroup(group);
    }
}

// ---------------------------------------------------------------- opening

void HistoryPage::OpenRecord(int record)
{
    // GetHItemInfo takes these three by reference; starting them as false keeps them defined
    // should the lookup leave them alone.
    bool toolbar = false;
    bool adressbar = false;
    bool rss = false;
    const QString url = UrlOf(record);
    History().GetHItemInfo(DayNameOf(record), NumberOf(record), toolbar, adressbar, rss, url);
    m_site.host.OpenAsRecorded(url, rss, adressbar, toolbar);
}

// Opens the first selected row only, and does nothing when a group is selected.
void HistoryPage::OpenHistoryItem()
{
    const ReportList& list = *m_site.reportList;
    const QList<int> records = list.SelectedRecords();
    if (list.SelectedGroup() >= 0 || records.isEmpty())
        return;
    OpenRecord(records.first());
}

void HistoryPage::OpenSelectedHistory()
{
    const ReportList& list = *m_site.reportList;
    // The checked rows are gathered before any window opens, because the question below needs
    // their number.
    QList<int> checked;
    for (int record = 0; record < list.RecordCount(); ++record) {
        if (list.IsChecked(record))
            checked << record;
    }
    // Exactly kManyWindows rows still open without a question; one more asks first.
    if (checked.size() > ToolPanelHost::kManyWindows &&
        !m_site.host.ConfirmOpeningWindows(static_cast<int>(checked.size())))
        return;
    // A window that cannot be made (the limit reached) ends the opening, with one message.
    m_site.host.SetExitLoop(false);
    for (int record : checked) {
        OpenRecord(record);
        // Tested after the opening, so a flag left over from an earlier run would end this one
        // after its first window; that is why it is reset before the loop.
        if (m_site.host.ExitLoop())
            break;
    }
}

// A single checked row is enough to make this uncheck everything: with 2 of 10 rows checked the
// first call clears both and the next one checks all 10.
void HistoryPage::ToggleHistoryChecks()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ReportList& list = *m_site.reportList;
    m_site.panel.Window().setCursor(Qt::WaitCursor);
    // Decided once before the loop, since the loop changes what AnyChecked reports.
    const bool check = !AnyChecked();
    // Folded groups are opened whether rows are being checked or unchecked, so no check mark
    // changes out of sight.
    for (int group = 0; group < list.GroupValues().size(); ++group)
        list.SetGroupExpanded(group, true);
    for (int record = 0; record < list.RecordCount(); ++record)
        list.SetChecked(record, check);
    list.viewport()->update();
    SetEnabled(ToolCommand::LoadHistorySelection, check);
    SetEnabled(ToolCommand::DeleteHistory, check);
    m_site.panel.Window().unsetCursor();
}

// ---------------------------------------------------------------- deleting

bool HistoryPage::ConfirmDeletion(const QString& text)
{
    const AppInit::ExternalInputLock lock;
    // Any answer but Ok counts as a no.
    return ShowMessage(&m_site.panel.Window(), QMessageBox::Question, UIText(kHistoryMessageTitle), text,
                       QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

// Deletes a whole day when a group is given, otherwise the checked rows. The group comes first:
// with one selected, rows checked in other days stay. FinishDeletion runs in every case, also
// after Cancel or with nothing to delete.
void HistoryPage::DeleteHistorySelection(int group)
{
    ReportList& list = *m_site.reportList;
    if (group >= 0) {
        const QString text =
            list.GroupCaption(group) + QStringLiteral("\r\n\r\n") + UIText(kDeleteDayQuestion);
        if (ConfirmDeletion(text)) {
            // Every file the group's rows came from: a name that carried over into another day
            // (31.02.2025) stands in that day's group.
            QStringList dayNames;
            for (int record : list.RecordsOfGroup(group)) {
                if (!dayNames.contains(DayNameOf(record)))
                    dayNames << DayNameOf(record);
            }
            for (const QString& dayName : dayNames)
                History().DelHistoryFile(dayName);
            // The day names had to be collected above, because they are read from the rows removed
            // here. The group index holds only until TidyHistoryGroups populates the list again.
            RemoveHistoryDayRows(group);
            TidyHistoryGroups();
        }
    } else if (AnyChecked()) {
        if (ConfirmDeletion(UIText(kDeleteCheckedQuestion))) {
            DeleteCheckedHistoryItems();
            TidyHistoryGroups();
        }
    }
    FinishDeletion();
}

void HistoryPage::DeleteCheckedHistoryItems()
{
    ReportList& list = *m_site.reportList;
    // Recorded visits are written out first, because the deletions go by the numbers the files
    // hold.
    History().SaveHistory();
    // Rows leave the list only after the loop, so the indexes used in it stay valid. With records
    // 2, 4 and 7 checked this reads 7, 4, 2, and taking them out in that order shifts none still
    // to come.
    QList<int> deleted;
    for (int record = list.RecordCount() - 1; record >= 0; --record) {
        if (!list.IsChecked(record))
            continue;
        History().TSDelHistoryItem(DayNameOf(record), NumberOf(record), UrlOf(record));
        deleted << record;
    }
    // The deletions of all rows share one commit, which is left out when no row was checked.
    if (!deleted.isEmpty())
        History().TSDelCommit();
    list.RemoveRecords(deleted);
}

// Deletes the given row whatever its check mark, while DeleteHistorySelection goes by the checks.
// Day name, number and address are read before RemoveRecord, since the index no longer stands for
// this visit afterwards.
void HistoryPage::DeleteHistoryRow(int record)
{
    if (ConfirmDeletion(UIText(kDeleteRowQuestion))) {
        History().SaveHistory();
        History().TSDelHistoryItem(DayNameOf(record), NumberOf(record), UrlOf(record));
        History().TSDelCommit();
        History().SaveHistory();
        m_site.reportList->RemoveRecord(record);
        TidyHistoryGroups();
    }
    FinishDeletion();
}

void HistoryPage::RemoveHistoryDayRows(int group)
{
    m_site.reportList->RemoveRecords(m_site.reportList->RecordsOfGroup(group));
}

void HistoryPage::TidyHistoryGroups()
{
    History().SaveHistory();
    // The list shows no group without rows once it has made its rows again.
    m_site.reportList->Populate();
    // Populating brings back the long captions, so the groups are arranged again. This also folds
    // every day but today, including one the user had opened.
    ArrangeHistoryGroups();
}

void HistoryPage::FinishDeletion()
{
    // As in the fill, the events processed next can destroy the page, and the rest must then be
    // skipped.
    QPointer<HistoryPage> alive(this);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!alive)
        return;
    m_site.host.SelectToolPane();
    m_site.reportList->setFocus(Qt::OtherFocusReason);
    // A selected group counts here as well, so Delete stays enabled when TidyHistoryGroups has
    // just selected today's group, even with no row checked.
    SetEnabled(ToolCommand::DeleteHistory, HasCheckedHistoryRows(true));
}

// ---------------------------------------------------------------- command states and events

void HistoryPage::SetEnabled(int id, bool enabled)
{
    // A command that is not on the bars gives a null pointer and is passed over.
    if (QAction* control = m_site.panel.CommandTBars().FindControl(id))
        control->setEnabled(enabled);
}

bool HistoryPage::HasCheckedHistoryRows(bool withGroups) const
{
    return AnyChecked() || (withGroups && m_site.reportList->SelectedGroup() >= 0);
}

// Brings the status text and both commands in line with a row whose check mark has changed.
// Besides ToggleHistoryChecks this is the only place that enables LoadHistorySelection.
void HistoryPage::ShowHistoryRowStatus(int record)
{
    m_site.host.SetStatusbarText(UrlOf(record), 0);
    const bool checked = AnyChecked();
    SetEnabled(ToolCommand::LoadHistorySelection, checked);
    SetEnabled(ToolCommand::DeleteHistory, checked);
}

void HistoryPage::UpdateHistoryCommands()
{
    const ReportList& list = *m_site.reportList;
    const bool group = list.SelectedGroup() >= 0;
    const bool rowSelected = group || !list.SelectedRecords().isEmpty();
    // A selected row alone does not enable Delete; some row must be checked or a group selected.
    // The Delete key does not depend on this state, because OnKeyDown deletes the selected row
    // directly.
    SetEnabled(ToolCommand::DeleteHistory, rowSelected && (group || AnyChecked()));
}

void HistoryPage::OnKeyDown(int key)
{
    ReportList& list = *m_site.reportList;
    const int group = list.SelectedGroup();
    const QList<int> records = list.SelectedRecords();
    // Past this test a negative group means that there is at least one selected row, which the
    // calls of first() below rely on.
    if (group < 0 && records.isEmpty())
        return;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OpenHistoryItem();
        return;
    case Qt::Key_Delete:
        // A row goes alone here, even when other rows are checked; a group goes as a whole day.
        if (group >= 0)
            DeleteHistorySelection(group);
        else
            DeleteHistoryRow(records.first());
        return;
    case Qt::Key_Space:
        // Space does nothing on a group. For a row the check is set from code, so the status and
        // commands are updated and the list repainted explicitly.
        if (group < 0) {
            list.SetChecked(records.first(), !list.IsChecked(records.first()));
            ShowHistoryRowStatus(records.first());
            list.viewport()->update();
        }
        return;
    default:
        return;
    }
}
