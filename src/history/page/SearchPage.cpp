/*
 * Lists search engines as rows with check boxes and sends the panel's text to the ones picked.
 * Showing the page fills the text box at once and reads the engines in a queued call. Each row
 * carries its engine's number in a hidden cell, and a search goes from the row through that number
 * to SubmitEngineSearch, which builds the page, records the term and hands the page to the search
 * service. The checks live in the list alone, so the methods that change them also set the Search
 * command. Load connects the list's signals and keys and has to run before the page can answer
 * them.
 */
#include "history/page/SearchPage.h"

#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/ReportList.h"
#include "ui/plug/ToolPanel.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/plug/ToolPanelHost.h"
#include "ui/services/Services.h"
#include "ui/services/WebSearch.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>

namespace {

// An engine's row: its check box, name, group and (hidden) number.
constexpr int kEngineNumberCell = 3;

// The number of the caption that CollectGroups gives the popup's first entry, the one that lists
// every engine.
constexpr int kAllGroupsText = 1513;

// A menu caption shows "&" as typed only when it is doubled.
QString groupCaption(const QString& group)
{
    // QString::replace changes the string it is called on, so it works on a copy: "R&D" comes back
    // as "R&&D".
    QString caption = group;
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

SearchPage::SearchPage(const ToolPageSite& site) : m_site(site) {}

std::unique_ptr<ToolPage> SearchPageMaker::MakePage(const ToolPageSite& site)
{
    return std::make_unique<SearchPage>(site);
}

void SearchPage::Load()
{
    ReportList& list = List();
    // Lets eventFilter see Enter and Space before the list handles them itself.
    list.installEventFilter(this);
    // With this page as the context object, Qt drops the connection when the page is destroyed, so
    // the list cannot call into a page that is gone.
    connect(&list, &ReportList::ItemCheck, this, [this](int record) {
        AppInit::RunLogged(QStringLiteral("frmTools_ReportControl2_ItemCheck()"),
                           [this, record] { UpdateSearchCommand(record); });
    });
    connect(&list, &ReportList::HeaderCheckClicked, this, [this] {
        AppInit::RunLogged(QStringLiteral("frmTools_ReportControl2_MouseUp()"),
                           [this] { ToggleSearchEngineChecks(); });
    });
    connect(&list, &ReportList::RowDblClick, this, [this](int record) {
        AppInit::RunLogged(QStringLiteral("frmTools_ReportControl2_RowDblClick()"), [this, record] {
            List().setCurrentIndex(List().IndexOfRecord(record));
            SubmitEngineSearch(EngineOf(record));
        });
    });
}

void SearchPage::Show()
{
    // The queued call below has this page as its receiver, so Qt discards it if the page is
    // destroyed before the event loop gets to it.
    FillSearchCombo();
    // The page shows before the engines are read: they follow once the event loop has run.
    QMetaObject::invokeMethod(
        this, [this] { InitSearchPage(); }, Qt::QueuedConnection);
}

bool SearchPage::Execute(int id)
{
    if (id != ToolCommand::SearchSelected)
        return false;
    SearchSelectedEngines();
    // The id counts as handled even when a blank text or a refused question kept the search from
    // starting.
    return true;
}

// ---------------------------------------------------------------- filling the page

void SearchPage::FillSearchCombo()
{
    QComboBox& box = m_site.panel.SearchTextBox();
    // Refilling would otherwise send the box's change signals, as if the user had picked or typed
    // something.
    const QSignalBlocker quiet(box);
    box.clear();
    box.addItems(m_site.host.MainSearchTerms());
    // Adding items to an empty combo box makes the first one current, so the choice and the text
    // are cleared after the fill.
    box.setCurrentIndex(-1);
    box.setEditText(QString());
}

void SearchPage::InitSearchPage()
{
    AppInit::RunLogged(QStringLiteral("frmTools_LoadSearchEngArr()"), [this] { m_engines.Read(Document()); });
    if (m_engines.Count() == 0)
        return;
    // The empty name lists every engine, which agrees with the first popup entry that
    // CollectGroups then shows as checked.
    LoadSearchEng(QString());
    CollectGroups();
}

void SearchPage::LoadSearchEng(const QString& group)
{
    AppInit::RunLogged(QStringLiteral("frmTools_LoadSearchEng()"), [this, &group] {
        // The fill starts with no row checked, so Search stays off until UpdateSearchCommand or
        // ToggleSearchEngineChecks turns it on.
        SearchCommand()->setEnabled(false);
        ReportList& list = List();
        list.RemoveAllRecords();
        // The cells are given in column order, which puts engine.Nr in kEngineNumberCell, where
        // EngineOf reads it; a new order needs the constant changed too.
        for (const SearchEngRec& engine : m_engines.OfGroup(group))
            list.AddRecord({QString(), engine.Name, engine.Group, engine.Nr});
        list.Populate();
        if (list.RecordCount() > 0) {
            const QModelIndex first = list.IndexOfRecord(0);
            list.scrollTo(first);
            list.setCurrentIndex(first);
        }
    });
}

void SearchPage::CollectGroups()
{
    AppInit::RunLogged(QStringLiteral("frmTools_CollectGroups()"), [this] {
        ToolPanel& panel = m_site.panel;
        CommandBars& bars = panel.CommandTBars();
        QMenu* popup = bars.popup(ToolCommand::GroupPopup);
        const QStringList groups = m_engines.Groups();
        // The panel lets go of the old first entry before clear(), which deletes the actions the
        // menu owns.
        panel.SetSearchGroups(static_cast<int>(groups.size()), nullptr);
        popup->clear();
        QAction* all =
            bars.addControl(popup, ToolCommand::FirstSearchGroup, AppInit::UIText(kAllGroupsText), true);
        all->setChecked(true);
        panel.SetSearchGroups(static_cast<int>(groups.size()), all);
        // FirstSearchGroup itself belongs to the entry for all groups, so names start one higher:
        // with 60000 as the first id, groups[2] gets 60003.
        for (qsizetype k = 0; k < groups.size(); ++k) {
            QAction* entry = bars.addControl(popup, ToolCommand::FirstSearchGroup + static_cast<int>(k) + 1,
                                             groupCaption(groups[k]), true);
            // The list is narrowed by the name, not by the caption that shows it.
            entry->setData(groups[k]);
            CommandBars::setBeginGroup(entry, true);
        }
    });
}

// ---------------------------------------------------------------- checking and searching

void SearchPage::UpdateSearchCommand(int record)
{
    // A ticked row settles the state without a scan; after an untick the other rows decide, so
    // clearing one of two ticks leaves Search enabled.
    if (List().IsChecked(record))
        SearchCommand()->setEnabled(true);
    else if (!List().AnyRowChecked())
        SearchCommand()->setEnabled(false);
}

void SearchPage::ToggleSearchEngineChecks()
{
    SearchCommand()->setEnabled(List().ToggleAllChecks());
    List().viewport()->update();
}

void SearchPage::SearchSelectedEngines()
{
    // Trimming serves this test alone; the engines get the text as it was typed.
    if (SearchText().trimmed().isEmpty())
        return;
    // The numbers are gathered before the first search, so the loop below needs neither the list
    // nor its checks.
    QList<int> engines;
    for (int record = 0; record < List().RecordCount(); ++record) {
        if (List().IsChecked(record))
            engines << EngineOf(record);
    }
    // Exactly kManyWindows engines start without a question; one more asks, and a refusal opens
    // nothing.
    if (engines.size() > ToolPanelHost::kManyWindows &&
        !m_site.host.ConfirmOpeningWindows(static_cast<int>(engines.size())))
        return;
    // Opening a window may close the panel and this page with it: what is left is dropped then.
    const QPointer<SearchPage> alive(this);
    for (int n : engines) {
        if (!alive)
            return;
        SubmitEngineSearch(n);
    }
}

void SearchPage::SubmitEngineSearch(int n)
{
    // Every step runs whatever the one before it did.
    const QString text = SearchText();
    QString page;
    AppInit::RunLogged(QStringLiteral("frmTools_SubmitEngineSearch()"), [&] {
        // Engines are numbered from 1 and the document's forms from 0, so engine 3 asks for form
        // 2. Without a document the page stays empty.
        if (const SearchEngineDocument* document = Document())
            page = document->SubmissionPage(text, n - 1);
    });
    AppInit::RunLogged(QStringLiteral("frmTools_SubmitEngineSearch()"),
                       [&] { m_site.panel.UpdateSearchlistItem(text); });
    WebSearch& search = m_site.host.services().search();
    AppInit::RunLogged(QStringLiteral("frmTools_SubmitEngineSearch()"),
                       [&] { search.UpdateSearchlistItem(text); });
    AppInit::RunLogged(QStringLiteral("frmTools_SubmitEngineSearch()"), [&] { search.SubmitSearch(page); });
}

// ---------------------------------------------------------------- the list's keys

bool SearchPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &List() || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
        return false;
    AppInit::RunLogged(QStringLiteral("frmTools_ReportControl2_KeyDown()"),
                       [this, key] { ListKeyDown(key); });
    // The key is used up even when no row is selected and ListKeyDown did nothing; the other keys
    // went on to the list above.
    return true;
}

void SearchPage::ListKeyDown(int key)
{
    const int record = SelectedRecord();
    // Enter needs a selected row as well, even when it goes on to search with the checked engines.
    if (record < 0)
        return;
    if (key == Qt::Key_Space) {
        List().SetChecked(record, !List().IsChecked(record));
        UpdateSearchCommand(record);
        List().viewport()->update();
    } else if (List().AnyRowChecked()) {
        SearchSelectedEngines();
    } else {
        SubmitEngineSearch(EngineOf(record));
    }
}

// ---------------------------------------------------------------- helpers

QAction* SearchPage::SearchCommand() const
{
    return m_site.panel.CommandTBars().FindControl(ToolCommand::SearchSelected);
}

QString SearchPage::SearchText() const
{
    return m_site.panel.SearchTextBox().currentText();
}

const SearchEngineDocument* SearchPage::Document() const
{
    return m_site.host.services().search().EngineDocument();
}

// A row's position is no engine number: in a list narrowed to one group, row 0 may hold engine 5.
int SearchPage::EngineOf(int record) const
{
    return List().Value(record, kEngineNumberCell).toInt();
}

// Gives the first selected record, or -1 when nothing is selected.
int SearchPage::SelectedRecord() const
{
    return List().SelectedRecords().value(0, -1);
}
