/*
 * Ties the main window's search box to the engine file, the chosen engines, the box's icon and the
 * stored search terms. A load runs from LoadSearchFile through m_loader to OnSearchFileLoaded,
 * which refreshes the engines and the icon; a failure takes the same path with an empty document.
 * Work on the window is passed as a function to m_mainWindow. Engines are numbered from 1 in the
 * popup ids, the saved selection and the search methods, while m_engines and m_document are
 * indexed from 0. RunSearch records the text, then builds and submits one page for each chosen
 * engine.
 */
#include "history/search/WebSearchBar.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/Notices.h"
#include "app/ShellHelpers.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "history/CSearchHistItems.h"
#include "history/SearchEngineSelection.h"
#include "platform/DownloadControl.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ImageManager.h"
#include "platform/ui/SortedComboList.h"
#include "ui/services/MainWindow.h"
#include "ui/services/MainWindowLink.h"
#include "ui/services/PageWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QStyle>
#include <QToolBar>

namespace {

// The tool panel's search page, by its tool number.
constexpr int kSearchTool = 3;

// Runs in the program's own script world once the submission page is ready: the page itself
// may run no script.
const QString kSubmitFirstForm = QStringLiteral("if (document.forms.length > 0) document.forms[0].submit();");

// Null when the window has no command bars, so the result needs a test before use.
QAction* searchBoxControl(const MainWindow& window)
{
    const CommandBars* bars = window.MainWindowBars();
    return bars ? bars->FindControl(WebSearchControls::SearchCombo) : nullptr;
}

QComboBox* searchBox(const MainWindow& window)
{
    return CommandBars::comboBoxOf(searchBoxControl(window));
}

QMenu* enginePopup(const MainWindow& window)
{
    const CommandBars* bars = window.MainWindowBars();
    return bars ? bars->popup(WebSearchControls::SearchEngines) : nullptr;
}

// The popup's entries go later: a click on one of them may be what leads here.
void emptyPopup(QMenu* popup)
{
    if (!popup)
        return;
    // actions() returns a list of its own, so entries can be removed during the loop. Each one
    // leaves the menu at once, and a refill never shows old entries beside new ones.
    for (QAction* entry : popup->actions()) {
        popup->removeAction(entry);
        entry->deleteLater();
    }
}

// The action and its combo box are switched separately, and either one may be missing.
void enableSearchBox(const MainWindow& window, bool enabled)
{
    if (QAction* control = searchBoxControl(window))
        control->setEnabled(enabled);
    if (QComboBox* box = searchBox(window))
        box->setEnabled(enabled);
}

// Works on a copy because replace changes the string in place: "A&B" becomes "A&&B", and m_engines
// keeps the plain name.
QString engineCaption(const QString& name)
{
    // Doubled, so the menu shows it as itself rather than as a key mark.
    return QString(name).replace(u'&', QLatin1String("&&"));
}

} // namespace

WebSearchBar::WebSearchBar(MainWindowLink& mainWindow) : m_mainWindow(mainWindow)
{
    // The loader is sender and context in both connections. It is a member, so the connections end
    // with it and the captured this does not outlive the bar.
    QObject::connect(&m_loader, &SearchEngineFileLoader::Loaded, &m_loader,
                     [this](const SearchEngineDocument& document) { OnSearchFileLoaded(document); });
    QObject::connect(&m_loader, &SearchEngineFileLoader::Failed, &m_loader,
                     [this](const QString& description) { OnSearchFileFailed(description); });
}

// Defined here, where DownloadControl and CSearchHistItems are complete types, as their smart
// pointers need in order to delete them.
WebSearchBar::~WebSearchBar() = default;

// ---------------------------------------------------------------- the engine file

void WebSearchBar::LoadSearchFile()
{
    m_fileLoaded = false;
    const QString file =
        m_mainWindow.Ask(QStringLiteral("MDIForm1.LoadSearchFile()"), QString(), [](MainWindow& w) {
            return w.Settings() ? w.Settings()->SearchEngineFile() : QString();
        });
    NavigateSearchFile(file);
    // Unless the loader has already reported from within Load, m_fileLoaded is still false, so
    // this empties and disables the box until OnSearchFileLoaded brings the engines.
    CheckSearchButtonStatus();
}

void WebSearchBar::ReloadSearchEngines()
{
    m_engines.clear();
    m_mainWindow.Do(QStringLiteral("MDIForm1.ShowSettings()"),
                    [](MainWindow& w) { enableSearchBox(w, false); });
    // Has to be cleared before LoadSearchFile, because NavigateSearchFile loads nothing while an
    // earlier failure is marked.
    m_fileError = false;
    m_fileLoaded = false;
    LoadSearchFile();
}

void WebSearchBar::NavigateSearchFile(const QString& file)
{
    if (!m_fileError)
        m_loader.Load(file);
}

void WebSearchBar::OnSearchFileLoaded(const SearchEngineDocument& document)
{
    // Kept as a copy, since icons and submission pages are taken from it long after the loader's
    // signal. It is set before LoadSearchEngArr, which reads the engines from it.
    m_document = document;
    m_fileLoaded = true;
    m_mainWindow.Do(QStringLiteral("MDIForm1_LoadSearchEngArr()"),
                    [this](MainWindow& w) { LoadSearchEngArr(w); });
    // While the icon is held the load is only noted; HoldEngineIcon(false) makes up for it.
    if (m_iconHeld)
        m_iconDue = true;
    else
        LoadSearchEngineIcon();
    CheckSearchButtonStatus();
}

void WebSearchBar::OnSearchFileFailed(const QString& description)
{
    AppInit::LogError(description, 0, QStringLiteral("MDIForm1.NavigateSearchFile()"));
    // The file stays unread for the run, unless the settings name another; the blank page takes
    // its place and finds no engine.
    m_fileError = true;
    CheckSearchButtonStatus();
    // The empty document leads LoadSearchEngArr to its warning. m_fileError is still true, so the
    // check that ends the call leaves the box disabled.
    OnSearchFileLoaded(SearchEngineDocument());
}

void WebSearchBar::LoadSearchEngArr(MainWindow& window)
{
    AppInit::RunLogged(QStringLiteral("MDIForm1_LoadSearchEngArr()"), [&] {
        // The box is off first and comes on again only in the branch that found engines, so it
        // stays disabled while the warning is shown.
        enableSearchBox(window, false);
        m_engines = m_document.Engines();
        PreferExt* ext = window.ExtSettings();
        // With engines but no saved choice, engine 1 becomes the choice and is stored at once. A
        // choice already saved is left as it is.
        if (ext && ext->SearchEngineIdx().isEmpty() && !m_engines.isEmpty()) {
            ext->setSearchEngineIdx(QStringLiteral("1"));
            ext->SavePrefExt();
        }
        // The entries belong to the previous engine list; FillSearchProviderMenu builds the new
        // ones.
        emptyPopup(enginePopup(window));
        if (m_engines.isEmpty()) {
            // The user's choice stays for the day the file can be read again.
            ShowLoadWarning(window);
        } else {
            enableSearchBox(window, true);
        }
        // The tool panel's search page reads the engines when it is shown, so an open one is shown
        // again to replace its old list.
        if (window.CurrentTool() == kSearchTool)
            window.ShowToolPage(kSearchTool);
    });
}

void WebSearchBar::ShowLoadWarning(MainWindow& window)
{
    const QString file = window.Settings() ? window.Settings()->SearchEngineFile() : QString();
    ShowMessage(window.DialogOwner(), QMessageBox::Warning, AppInit::UIText(1113),
                SearchEngineFileLoader::LoadWarning(file));
}

void WebSearchBar::CheckSearchButtonStatus()
{
    // A good state changes nothing here. A failed file, one not loaded yet or one without engines
    // goes on to clear and disable the box.
    if (!m_fileError && m_fileLoaded && nSearchEngCount() > 0)
        return;
    m_mainWindow.Do(QStringLiteral("MDIForm1.CheckSearchButtonStatus()"), [this](MainWindow& w) {
        AppInit::RunLogged(QStringLiteral("MDIForm1.CheckSearchButtonStatus()"), [&] {
            emptyPopup(enginePopup(w));
            if (QComboBox* box = searchBox(w))
                box->setEditText(QString());
            SetSearchBoxIcon(w, 0);
            enableSearchBox(w, false);
            const PreferExt* ext = w.ExtSettings();
            // Visibility follows the user's setting and not the disabled state: 0 hides the
            // control, and without extended settings it is shown.
            if (QAction* control = searchBoxControl(w))
                control->setVisible(!ext || ext->ToolSearchRowVisible() != 0);
        });
    });
    // With the list empty, the loops that run up to nSearchEngCount have no engine left to offer
    // or search.
    m_engines.clear();
}

// ---------------------------------------------------------------- the selection

bool WebSearchBar::IsSearchEngineSelected(int n) const
{
    // The answer comes from the saved selection and not from the popup's check marks, so it holds
    // while the popup is empty.
    return m_mainWindow.Ask(QStringLiteral("MDIForm1.IsSearchEngineSelected()"), false, [n](MainWindow& w) {
        return w.ExtSettings() && SearchEngineSelection::IsSelected(w.ExtSettings()->SearchEngineIdx(), n);
    });
}

void WebSearchBar::FillSearchProviderMenu()
{
    m_mainWindow.Do(QStringLiteral("MDIForm1.FillSearchProviderMenu()"), [this](MainWindow& w) {
        CommandBars* bars = w.MainWindowBars();
        QMenu* popup = enginePopup(w);
        if (!bars || !popup)
            return;
        emptyPopup(popup);
        CommandBars::setBarIconSize(popup, 16);
        // Engine n gets the id FirstSearchEngine + n and its name from m_engines[n - 1].
        // ToggleSearchEngine finds the entries by the same ids, so both loops must number alike.
        for (int n = 1; n <= nSearchEngCount(); ++n) {
            QAction* entry = bars->addControl(popup, WebSearchControls::FirstSearchEngine + n,
                                              engineCaption(m_engines[n - 1].Name), true);
            CommandBars::setBeginGroup(entry, true);
            entry->setChecked(IsSearchEngineSelected(n));
        }
    });
}

void WebSearchBar::ToggleSearchEngine(QAction* engine)
{
    if (!engine)
        return;
    // The mark is flipped before the loop below reads all marks back, so the saved selection
    // includes this change.
    engine->setChecked(!engine->isChecked());
    m_mainWindow.Do(QStringLiteral("MDIForm1.ToggleSearchEngine()"), [this](MainWindow& w) {
        const QMenu* popup = enginePopup(w);
        PreferExt* ext = w.ExtSettings();
        if (!popup || !ext)
            return;
        QList<bool> checked;
        // The whole selection is rebuilt from the popup: three engines with the first and third
        // ticked give true, false, true. An engine without an entry counts as not chosen, so the
        // popup must be filled before a toggle.
        for (int n = 1; n <= nSearchEngCount(); ++n) {
            const QAction* entry =
                CommandBars::FindControlIn(popup, WebSearchControls::FirstSearchEngine + n);
            checked.append(entry && entry->isChecked());
        }
        ext->setSearchEngineIdx(SearchEngineSelection::SelectionText(checked));
        ext->SavePrefExt();
    });
}

// ---------------------------------------------------------------- the search box's icon

QString WebSearchBar::GetSearchEngineIcon(int n) const
{
    // The engine number counts from 1 and the form index from 0.
    return m_document.FormIconUrl(n - 1);
}

void WebSearchBar::HoldEngineIcon(bool held)
{
    m_iconHeld = held;
    // However many loads were put off during the hold, the release starts a single one, for the
    // selection as it is now.
    if (!held && m_iconDue)
        LoadSearchEngineIcon();
}

void WebSearchBar::LoadSearchEngineIcon()
{
    m_iconDue = false;
    m_mainWindow.Do(QStringLiteral("MDIForm1.LoadSearchEngineIcon()"), [this](MainWindow& w) {
        // The value 0 stands for no engine to take an icon from, whether the selection yields none
        // or the settings are missing.
        const int engine =
            w.ExtSettings() ? SearchEngineSelection::IconEngine(w.ExtSettings()->SearchEngineIdx()) : 0;
        if (engine == 0) {
            // No icon, and none of an earlier choice arriving late.
            if (m_iconDownload)
                m_iconDownload->Cancel();
            SetSearchBoxIcon(w, 0);
            return;
        }
        // The control is made for the first icon and then reused, so its signals are connected
        // once; connecting at each load would run OnIconLoaded several times for one download.
        if (!m_iconDownload) {
            m_iconDownload = std::make_unique<DownloadControl>(AppInit::State().sTmpFolder, kMaxIconBytes);
            QObject::connect(m_iconDownload.get(), &AbstractDownloadControl::LoadComplete,
                             m_iconDownload.get(), [this] { OnIconLoaded(); });
            QObject::connect(m_iconDownload.get(), &AbstractDownloadControl::LoadError, m_iconDownload.get(),
                             [this] {
                                 m_mainWindow.Do(QStringLiteral("MDIForm1.DownldControl2_LoadError()"),
                                                 [this](MainWindow& main) { SetSearchBoxIcon(main, 0); });
                             });
        }
        // A download still running belongs to an earlier choice and is given up before the control
        // starts on the new address.
        if (m_iconDownload->Busy())
            m_iconDownload->Cancel();
        m_iconDownload->Start(GetSearchEngineIcon(engine), 1, QStringLiteral("engine.ico"));
    });
}

void WebSearchBar::OnIconLoaded()
{
    const QString path = m_iconDownload->FilePath();
    if (path.isEmpty())
        return;
    m_mainWindow.Do(QStringLiteral("MDIForm1.DownldControl2_LoadComplete()"), [&](MainWindow& w) {
        const QIcon icon(path);
        const int size = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
        // A QIcon can be made from a file that holds no image, so the list of sizes tells whether
        // there is a picture; without one the box goes back to no icon.
        const QPixmap picture = icon.availableSizes().isEmpty() ? QPixmap() : icon.pixmap(size, size);
        ImageManager* images = w.GlobalIconManager();
        if (images && !picture.isNull()) {
            // The picture is registered under its id before the box is told to use that id. Each
            // new engine icon takes the same id.
            images->AddIcon(kEngineIconId, picture);
            SetSearchBoxIcon(w, kEngineIconId);
        } else {
            SetSearchBoxIcon(w, 0);
        }
    });
    // Deleted last, because QIcon may read its file only when a pixmap is asked for.
    AppInit::KillFile(path);
}

void WebSearchBar::SetSearchBoxIcon(MainWindow& window, int iconId)
{
    CommandBars* bars = window.MainWindowBars();
    if (QAction* control = searchBoxControl(window); bars && control)
        bars->setIconId(control, iconId);
}

// ---------------------------------------------------------------- searching

void WebSearchBar::RunSearch()
{
    // A function rather than a value, because the text is read again for each chosen engine: an
    // edit made between two engines goes to the later ones.
    const auto boxText = [this] {
        return m_mainWindow.Ask(QStringLiteral("MDIForm1.RunSearch()"), QString(), [](MainWindow& w) {
            const QComboBox* box = searchBox(w);
            return box ? box->currentText() : QString();
        });
    };
    const QString text = boxText();
    if (text.trimmed().isEmpty())
        return;
    UpdateSearchlistItem(text);
    m_mainWindow.Do(QStringLiteral("MDIForm1.RunSearch()"),
                    [&](MainWindow& w) { w.AddToolPanelSearchTerm(text); });
    // The windows made so far handle their events between two engines; the main window waits
    // for the search to end before it closes.
    const AppInit::BusyGuard busy;
    // The count is asked for at each turn, since the events handled in the loop may reload or
    // clear the engines.
    for (int n = 1; n <= nSearchEngCount(); ++n) {
        QCoreApplication::processEvents();
        // Checked after the events and not before, because one of them may have begun closing the
        // program or detached the main window.
        if (AppInit::State().bAppClosing || !m_mainWindow.IsAttached())
            return;
        if (IsSearchEngineSelected(n))
            SubmitSearch(GetSearchFormPage(boxText(), n));
    }
}

QString WebSearchBar::GetSearchFormPage(const QString& text, int n) const
{
    // A number outside 1 to the engine count gives an empty page, for which SubmitSearch opens a
    // window and leaves it blank.
    if (n < 1 || n > nSearchEngCount())
        return {};
    return m_document.SubmissionPage(text, n - 1);
}

void WebSearchBar::SubmitSearch(const QString& page)
{
    m_mainWindow.Do(QStringLiteral("MDIForm1.SubmitSearch()"), [&](MainWindow& w) {
        // The submission page is written into a blank window, whose address shows blank too.
        PageWindow* window = w.CreatePageWindowAt(QStringLiteral("about:blank"));
        if (!window)
            return;
        if (!page.isEmpty()) {
            window->WriteGeneratedPage(page, kSubmitFirstForm);
            window->SetFormCaption(AppInit::UIText(1139));
        }
        // Runs for a blank window as well, so the user can type an address there.
        window->FocusAddressBox();
    });
}

// ---------------------------------------------------------------- the search terms

CSearchHistItems& WebSearchBar::Terms()
{
    if (!m_terms)
        m_terms =
            std::make_unique<CSearchHistItems>(AppInit::State().sSysFolder + QStringLiteral("/SHistIt.vtp"));
    return *m_terms;
}

// Null while there is no store. The pointer leads into the store, so it must not be kept across
// LoadSearchTerms or SaveSearchTerms, which both destroy that object.
const QStringList* WebSearchBar::SearchHistory() const
{
    return m_terms ? &m_terms->SearchHistory() : nullptr;
}

void WebSearchBar::LoadSearchTerms()
{
    // Drops an earlier store along with any terms not yet saved, so the load starts from a new
    // object.
    m_terms.reset();
    Terms().LoadItems();
    RefillSearchCombo();
    TellTermFileNotice();
}

void WebSearchBar::TellTermFileNotice()
{
    const QString notice = Terms().DamageNotice();
    if (notice.isEmpty())
        return;
    // Told as every store tells a damaged file: once the main window is on the screen.
    m_mainWindow.Do(QStringLiteral("MDIForm1.LoadSearchTerms()"), [&notice](MainWindow& w) {
        AppInit::TellNotice(w.DialogOwner(), QMessageBox::Warning, AppInit::UIText(1113), notice);
    });
}

void WebSearchBar::SaveSearchTerms()
{
    // Without a store there is nothing to write, and the file is left as it is.
    if (!m_terms)
        return;
    m_terms->SaveItems();
    m_terms.reset();
}

int WebSearchBar::SearchHistoryCount()
{
    // Reads m_terms directly, so asking for the count does not create a store.
    return m_terms ? static_cast<int>(m_terms->SearchHistory().size()) : 0;
}

void WebSearchBar::ClearSearchHistory()
{
    // Goes through Terms(), so a store is made if there is none yet. The box's own list is not
    // changed here.
    Terms().ClearItems();
}

void WebSearchBar::UpdateSearchlistItem(const QString& text)
{
    m_mainWindow.Do(QStringLiteral("MDIForm1_UpdateSearchlistItem()"), [&](MainWindow& w) {
        AppInit::RunLogged(QStringLiteral("MDIForm1_UpdateSearchlistItem()"), [&] {
            QComboBox* box = searchBox(w);
            // The term is stored even when the window has no search box; an empty text is kept out
            // of the store.
            if (!text.isEmpty())
                Terms().AddToSearchHistory(text);
            if (box)
                SortedComboList::Insert(*box, text);
        });
    });
}

void WebSearchBar::RefillSearchCombo()
{
    m_mainWindow.Do(QStringLiteral("MDIForm1.RefillSearchCombo()"), [this](MainWindow& w) {
        QComboBox* box = searchBox(w);
        if (!box)
            return;
        box->clear();
        for (const QString& term : Terms().SearchHistory()) {
            if (!term.isEmpty())
                SortedComboList::Insert(*box, term);
        }
        // Comes last, because a combo box makes the first item added to an empty list current and
        // would show that term as if it had been typed.
        box->setEditText(QString());
    });
}
