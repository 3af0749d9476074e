#pragma once

#include "ui/services/NullService.h"

#include <QString>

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
};

class NullBrowsingHistory : public BrowsingHistory, public NullService
{
public:
    void AddToHistory(const QString&, const QString&, bool, bool, bool) override {}
    void LoadHistoryAndSearchTerms() override {}
    void SaveHistoryAndSearchTerms() override {}
    void DeleteHistoryFiles() override {}
};
