#pragma once

#include "history/CHistoryManager.h"
#include "history/SearchTermSteps.h"
#include "platform/WallClock.h"
#include "ui/services/BrowsingHistory.h"

#include <QTimer>
#include <memory>

// The program's history: every page, feed and media address a window finishes showing goes
// into the day's file, at most once per address and day, at the place of its latest visit.
// After the main window's load, today's file is opened by the first visit or history page call
// (a start reads and writes nothing of the history before its first page has loaded), and the
// unload writes it; in between a visit reaches the disk a moment after it was recorded, so a
// crash loses no day. What became of a
// day file that could not be read is told in a message box once the visit is recorded.
class MainWindowLink;

class BrowsingHistoryStore : public BrowsingHistory
{
public:
    // How long after a visit the day is written; later visits meanwhile go with it.
    static constexpr int kSaveDelayMs = 2000;

    BrowsingHistoryStore();
    // With the search terms' steps, run with the history's load and save, and the main window
    // that owns the messages; both must outlive the store.
    BrowsingHistoryStore(MainWindowLink& mainWindow, SearchTermSteps& searchTerms);
    // With a clock of the test's; it must outlive the store.
    explicit BrowsingHistoryStore(const WallClock& clock);
    ~BrowsingHistoryStore() override;
    BrowsingHistoryStore(const BrowsingHistoryStore&) = delete;
    BrowsingHistoryStore& operator=(const BrowsingHistoryStore&) = delete;

    void AddToHistory(const QString& url, const QString& title, bool toolbar, bool adressbar,
                      bool rss) override;
    // Reads the search terms; today's file in <data>/HIST opens at the first use after this.
    void LoadHistoryAndSearchTerms() override;
    // Writes today's file when it holds visits not yet written, then the search terms.
    void SaveHistoryAndSearchTerms() override;
    // Deletes every day file of <data>/HIST. This run's visits go with them: from then on
    // nothing is recorded or written until the next load.
    void DeleteHistoryFiles() override;

    // The history page's calls, on the run's manager; before the load they do nothing.
    void SaveHistory() override;
    void EnumHistoryFiles(const QString& folder) override;
    QStringList HistoryFiles() const override;
    QString HistoryFolder() const override;
    void GetHItemInfo(const QString& dayName, int itemNumber, bool& toolbar, bool& adressbar, bool& rss,
                      const QString& url) const override;
    void DelHistoryFile(const QString& dayName) override;
    void TSDelHistoryItem(const QString& dayName, int itemNumber, const QString& url) override;
    void TSDelCommit() override;
    void ReloadHistoryDay(const QString& dayName) override;

    // Whether an address belongs in the history: no script, about: page, shell folder, blank
    // address or bare scheme.
    static bool IsHistoryUrl(const QString& url);

    // The run's history manager, today's file opened; none before the load.
    CHistoryManager* oHistoryManager() const { return Manager(); }

private:
    // The run's manager, made and today's file opened at its first use after the load; none
    // before the load or once the history was deleted.
    CHistoryManager* Manager() const;
    void SaveSoon();
    // The manager's notices, each in a message box once the event loop runs again, outside
    // the window event that recorded the visit.
    void TellFileNotices();

    WallClock m_systemClock;
    const WallClock& m_clock;
    // Made by the first use after the load (Manager()), also from the page's reading calls.
    mutable std::unique_ptr<CHistoryManager> m_manager;
    mutable bool m_openPending = false;
    QTimer m_saveTimer;
    SearchTermSteps* m_searchTerms = nullptr;
    MainWindowLink* m_mainWindow = nullptr;
};
