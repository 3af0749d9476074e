#pragma once

class QAction;
class QString;
class SearchEngineDocument;

// The controls of the main window's bars that the web search fills, by id: the engines'
// popup, the search box, and the entry of engine n (from 1) at FirstSearchEngine + n.
namespace WebSearchControls {
constexpr int SearchEngines = 1811;
constexpr int SearchCombo = 40000;
constexpr int FirstSearchEngine = 40101;
} // namespace WebSearchControls

// Web search: the search-engine file, its engines in the main window's popup, the search box.
class WebSearch
{
public:
    virtual ~WebSearch() = default;

    // Starts loading the search-engine file.
    virtual void LoadSearchFile() = 0;
    // The engine file loaded again after the settings changed it.
    virtual void ReloadSearchEngines() = 0;
    // The number of engines loaded.
    virtual int SearchEngineCount() = 0;
    // An engine entry of the popup was chosen.
    virtual void ToggleSearchEngine(QAction* engine) = 0;
    // Refills the engines' popup from the loaded engine file.
    virtual void FillSearchProviderMenu() = 0;
    // The search box shows the icon of the engine in use.
    virtual void LoadSearchEngineIcon() = 0;
    // While held, the icon the loaded file names is not fetched; releasing fetches one that
    // waited. The start holds it until its first page has loaded: the fetch sets up the
    // program's own network stack, work that page does not need.
    virtual void HoldEngineIcon(bool held) = 0;
    // Searches for the search box's text.
    virtual void RunSearch() = 0;
    // A searched text goes into the search box's sorted list (in place of one equal in upper
    // case) and, unless empty, into the search-term history.
    virtual void UpdateSearchlistItem(const QString& text) = 0;
    // Opens a window that shows the page (the submission page of one engine's form) and
    // submits its first form; an empty page leaves the window blank.
    virtual void SubmitSearch(const QString& page) = 0;
    // The number of terms in the search-term history.
    virtual int SearchHistoryCount() = 0;
    // Empties the search-term history and saves it empty.
    virtual void ClearSearchHistory() = 0;
    // The search-engine file as read for the run (the tool panel's search page lists its
    // engines); none while no file was read.
    virtual const SearchEngineDocument* EngineDocument() const = 0;
};
