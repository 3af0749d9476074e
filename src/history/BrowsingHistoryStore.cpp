#include "history/BrowsingHistoryStore.h"

#include "app/AppState.h"
#include "app/CommandLine.h"
#include "app/ErrorLog.h"
#include "app/Notices.h"
#include "app/UiText.h"
#include "history/HistoryDate.h"
#include "history/HistoryItem.h"
#include "platform/ui/Dialogs.h"
#include "ui/services/MainWindow.h"
#include "ui/services/MainWindowLink.h"

namespace {

constexpr int kHistoryMessageTitle = 1113;

} // namespace

BrowsingHistoryStore::BrowsingHistoryStore() : BrowsingHistoryStore(m_systemClock) {}

BrowsingHistoryStore::BrowsingHistoryStore(MainWindowLink& mainWindow, SearchTermSteps& searchTerms)
    : BrowsingHistoryStore(m_systemClock)
{
    m_mainWindow = &mainWindow;
    m_searchTerms = &searchTerms;
}

BrowsingHistoryStore::BrowsingHistoryStore(const WallClock& clock) : m_clock(clock)
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    m_saveTimer.callOnTimeout([this] {
        AppInit::RunLogged(QStringLiteral("CHistoryManager.SaveHistory()"), [this] {
            if (m_manager)
                m_manager->SaveHistory();
        });
    });
}

BrowsingHistoryStore::~BrowsingHistoryStore() = default;

bool BrowsingHistoryStore::IsHistoryUrl(const QString& url)
{
    if (url.left(11).toUpper() == QLatin1String("JAVASCRIPT:") ||
        url.left(6).toUpper() == QLatin1String("ABOUT:"))
        return false;
    // Only blanks are trimmed; a shell folder's path begins with a colon.
    const QString trimmed = AppInit::TrimBlanks(url);
    if (trimmed.startsWith(':') || trimmed.isEmpty())
        return false;
    const QString bare = QString(url).remove('/').toLower();
    return bare != QLatin1String("http:") && bare != QLatin1String("https:") &&
           bare != QLatin1String("ftp:") && bare != QLatin1String("file:");
}

void BrowsingHistoryStore::AddToHistory(const QString& url, const QString& title, bool toolbar,
                                        bool adressbar, bool rss)
{
    AppInit::RunLogged(QStringLiteral("MDIForm.AddToHistory"), [&] {
        if (!IsHistoryUrl(url) || !Manager())
            return;
        // A visit is stamped to the second, as its urltime shows it.
        QDateTime now = m_clock.Now();
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        HistoryItem entry;
        entry.SetItem(url, title, HistoryDate::ToUrlDate(now), toolbar, adressbar, rss);
        m_manager->FindAndRemove(HistoryDate::DayName(now.date()), entry.URL());
        m_manager->AddHistoryItem(entry);
        TellFileNotices();
        SaveSoon();
    });
}

void BrowsingHistoryStore::TellFileNotices()
{
    const QStringList notices = m_manager->TakeFileNotices();
    if (notices.isEmpty())
        return;
    QWidget* owner = m_mainWindow && m_mainWindow->IsAttached()
                         ? m_mainWindow->Window(QStringLiteral("BrowsingHistory"))->DialogOwner()
                         : nullptr;
    for (const QString& notice : notices)
        AppInit::TellNotice(owner, QMessageBox::Warning, AppInit::UIText(kHistoryMessageTitle), notice);
}

void BrowsingHistoryStore::SaveSoon()
{
    // Started by the first unsaved visit, not postponed by later ones: a steady stream of
    // visits is still written every few seconds.
    if (m_manager->IsEdit() && !m_saveTimer.isActive())
        m_saveTimer.start();
}

CHistoryManager* BrowsingHistoryStore::Manager() const
{
    if (m_openPending) {
        m_openPending = false;
        m_manager = std::make_unique<CHistoryManager>(m_clock);
        m_manager->InitHistory(AppInit::State().sHistFolder);
    }
    return m_manager.get();
}

void BrowsingHistoryStore::LoadHistoryAndSearchTerms()
{
    // Today's file waits for the first visit or the history page: the first page needs it
    // only once it has loaded.
    m_manager.reset();
    m_openPending = true;
    if (m_searchTerms)
        m_searchTerms->LoadSearchTerms();
}

void BrowsingHistoryStore::SaveHistoryAndSearchTerms()
{
    m_saveTimer.stop();
    if (m_manager)
        m_manager->SaveHistory();
    if (m_searchTerms)
        m_searchTerms->SaveSearchTerms();
}

void BrowsingHistoryStore::DeleteHistoryFiles()
{
    CHistoryManager sweeper(m_clock);
    sweeper.EnumHistoryFiles(AppInit::State().sHistFolder);
    // Only day-named files, each by the name rebuilt from its day.
    for (const QString& dayName : sweeper.HistoryFiles())
        AppInit::KillFile(sweeper.HistoryFolder() + '/' + dayName + QStringLiteral(".xml"));
    // This run's visits went with the files: nothing writes them again, and no later visit is
    // recorded, so no history of the run stays once the program has ended.
    m_saveTimer.stop();
    m_openPending = false;
    m_manager.reset();
}

void BrowsingHistoryStore::SaveHistory()
{
    if (m_manager)
        m_manager->SaveHistory();
}

void BrowsingHistoryStore::EnumHistoryFiles(const QString& folder)
{
    if (CHistoryManager* manager = Manager())
        manager->EnumHistoryFiles(folder);
}

QStringList BrowsingHistoryStore::HistoryFiles() const
{
    const CHistoryManager* manager = Manager();
    return manager ? manager->HistoryFiles() : QStringList();
}

QString BrowsingHistoryStore::HistoryFolder() const
{
    const CHistoryManager* manager = Manager();
    return manager ? manager->HistoryFolder() : QString();
}

void BrowsingHistoryStore::GetHItemInfo(const QString& dayName, int itemNumber, bool& toolbar,
                                        bool& adressbar, bool& rss, const QString& url) const
{
    if (CHistoryManager* manager = Manager())
        manager->GetHItemInfo(dayName, itemNumber, toolbar, adressbar, rss, url);
}

void BrowsingHistoryStore::DelHistoryFile(const QString& dayName)
{
    if (CHistoryManager* manager = Manager())
        manager->DelHistoryFile(dayName);
}

void BrowsingHistoryStore::TSDelHistoryItem(const QString& dayName, int itemNumber, const QString& url)
{
    if (CHistoryManager* manager = Manager())
        manager->TSDelHistoryItem(dayName, itemNumber, url);
}

void BrowsingHistoryStore::TSDelCommit()
{
    if (CHistoryManager* manager = Manager())
        manager->TSDelCommit();
}

void BrowsingHistoryStore::ReloadHistoryDay(const QString& dayName)
{
    if (CHistoryManager* manager = Manager())
        manager->ReloadDayDocument(dayName);
}
