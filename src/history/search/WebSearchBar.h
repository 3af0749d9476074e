#pragma once

#include "history/SearchEngineDocument.h"
#include "history/SearchEngineFileLoader.h"
#include "history/SearchTermSteps.h"
#include "ui/services/WebSearch.h"

#include <QList>
#include <QString>
#include <memory>

class AbstractDownloadControl;
class CSearchHistItems;
class MainWindow;
class MainWindowLink;
class QComboBox;

// The WebSearch service: the search-engine file, read into one document for the run (the tool
// panel's search page reads it too), its engines in the popup of the main window's engine
// button (1811) with the selection kept in PreferExt.SearchEngineIdx, the icon of the one
// engine checked in the search box (40000), the search-term history with the search box's
// list, and the search itself.
class WebSearchBar : public WebSearch, public SearchTermSteps
{
public:
    // The search box's icon id in the main window's image manager.
    static constexpr int kEngineIconId = 1901;
    // The largest engine icon downloaded.
    static constexpr qint64 kMaxIconBytes = 1024 * 1024;

    explicit WebSearchBar(MainWindowLink& mainWindow);
    ~WebSearchBar() override;
    WebSearchBar(const WebSearchBar&) = delete;
    WebSearchBar& operator=(const WebSearchBar&) = delete;

    // --- WebSearch
    void LoadSearchFile() override;
    void ReloadSearchEngines() override;
    int SearchEngineCount() override { return nSearchEngCount(); }
    void ToggleSearchEngine(QAction* engine) override;
    void FillSearchProviderMenu() override;
    void LoadSearchEngineIcon() override;
    void HoldEngineIcon(bool held) override;
    void RunSearch() override;
    // Keeps the search box's list sorted and records a non-empty text in the history.
    void UpdateSearchlistItem(const QString& text) override;
    // Opens a window that shows the page and submits its first form; a page of nothing leaves
    // the window blank.
    void SubmitSearch(const QString& page) override;
    int SearchHistoryCount() override;
    void ClearSearchHistory() override;
    const SearchEngineDocument* EngineDocument() const override { return &m_document; }

    // --- SearchTermSteps
    void LoadSearchTerms() override;
    void SaveSearchTerms() override;

    // --- the search bar's own steps
    // Starts loading the file, unless an earlier load failed in this run.
    void NavigateSearchFile(const QString& file);
    // Empties and disables the search bar unless the file has loaded without error and holds
    // engines.
    void CheckSearchButtonStatus();
    bool IsSearchEngineSelected(int n) const;
    // The address of engine n's icon; a single blank when the file has no such form.
    QString GetSearchEngineIcon(int n) const;
    // The page that submits text with engine n's form; "" when there is no such engine or form.
    QString GetSearchFormPage(const QString& text, int n) const;
    // Fills the search box's list from the history.
    void RefillSearchCombo();

    const QList<SearchEngRec>& SearchEngArr() const { return m_engines; }
    const QStringList* SearchHistory() const;
    bool bSearchFileError() const { return m_fileError; }
    bool bSearchFileLoaded() const { return m_fileLoaded; }

private:
    int nSearchEngCount() const { return static_cast<int>(m_engines.size()); }
    void OnSearchFileLoaded(const SearchEngineDocument& document);
    void OnSearchFileFailed(const QString& description);
    void LoadSearchEngArr(MainWindow& window);
    void ShowLoadWarning(MainWindow& window);
    void OnIconLoaded();
    void SetSearchBoxIcon(MainWindow& window, int iconId);
    CSearchHistItems& Terms();
    // Tells what the load found wrong with the term file, once.
    void TellTermFileNotice();

    MainWindowLink& m_mainWindow;
    SearchEngineFileLoader m_loader;
    SearchEngineDocument m_document;
    QList<SearchEngRec> m_engines;
    bool m_fileError = false;
    bool m_fileLoaded = false;
    // The file's icon waits while held (m_iconDue: one is waiting).
    bool m_iconHeld = false;
    bool m_iconDue = false;
    // The engine icon's download (DownldControl2), made with the first icon.
    std::unique_ptr<AbstractDownloadControl> m_iconDownload;
    std::unique_ptr<CSearchHistItems> m_terms;
};
