#pragma once

#include <QString>
#include <QStringList>

// The history of visited pages and the search terms, kept across runs.
class BrowsingHistory
{
public:
    virtual ~BrowsingHistory() = default;

    // A visited page: address, title, toolbar and address bar shown, feed flag.
    virtual void AddToHistory(const QString& url, const QString& title, bool toolbar, bool adressbar,
                              bool rss) = 0;
    // The main window's load and unload steps that keep the history and the search terms.
    virtual void LoadHistoryAndSearchTerms() = 0;
    virtual void SaveHistoryAndSearchTerms() = 0;
    virtual void DeleteHistoryFiles() = 0;

    // --- the day files as the history page reads and changes them; a day is named
    // "DD.MM.YYYY", an entry by the item number the page gave it and its address. Failed
    // writes raise AppError.
    // Writes today's visits not yet written.
    virtual void SaveHistory() = 0;
    // Lists the day files of the folder: HistoryFiles, in the order the folder listed them,
    // and HistoryFolder, where they are.
    virtual void EnumHistoryFiles(const QString& folder) = 0;
    virtual QStringList HistoryFiles() const = 0;
    virtual QString HistoryFolder() const = 0;
    // Sets the entry's window flags (toolbar, address bar, feed) as its day file holds them; a
    // flag the file does not hold, or no such entry, leaves the caller's value.
    virtual void GetHItemInfo(const QString& dayName, int itemNumber, bool& toolbar, bool& adressbar,
                              bool& rss, const QString& url) const = 0;
    // Deletes a day: today's file stays, empty.
    virtual void DelHistoryFile(const QString& dayName) = 0;
    // Deletes entries one by one, then TSDelCommit once; an entry that is not the address's
    // stays.
    virtual void TSDelHistoryItem(const QString& dayName, int itemNumber, const QString& url) = 0;
    virtual void TSDelCommit() = 0;
    // The page wrote its numbers into the day's file: the day in memory, when it is that day,
    // is read again from it, so later visits are added after the numbered entries.
    virtual void ReloadHistoryDay(const QString& dayName) = 0;
};
