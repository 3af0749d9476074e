#pragma once

#include "history/SearchPageEngines.h"
#include "ui/plug/ToolPage.h"

#include <QObject>
#include <QString>

class QAction;
class ReportList;
class SearchEngineDocument;

// The tool panel's web search page (tab 3): the engines of the search-engine file as a check
// list (ReportControl2), narrowed to one group by the Group popup (329), and the bar's search
// box (330). Search (331) or Enter searches the box's text with every checked engine; Enter
// without checks, or a double click, searches with one engine. The engines are read again from
// the loaded file at every showing; the checks are never stored.
class SearchPage : public QObject, public ToolPage
{
    Q_OBJECT

public:
    explicit SearchPage(const ToolPageSite& site);

    // --- the page in the panel
    void Load() override;
    // The box's list from the main search box, then the engines once the event loop has run.
    void Show() override;
    bool Execute(int id) override;
    void ChooseSearchGroup(const QString& group) override { LoadSearchEng(group); }
    void Unload() override { m_engines.Clear(); }

    // --- filling the page
    // The box's list is the main search box's, in its order, with an empty text.
    void FillSearchCombo();
    // Reads the engines and, when there are any, lists them all and builds the Group popup;
    // without engines the list and the popup keep what they showed.
    void InitSearchPage();
    // Lists the engines of the group ("" every engine), unchecked, the first row selected;
    // Search disabled.
    void LoadSearchEng(const QString& group);
    // The Group popup: "< All >" (60000, checked), then each group name from 60001.
    void CollectGroups();
    const SearchPageEngines& Engines() const { return m_engines; }

    // --- checking and searching
    // Search follows the row's new check: enabled when ticked, disabled when no row is.
    void UpdateSearchCommand(int record);
    // Every box cleared when any is ticked, else every box ticked; Search follows.
    void ToggleSearchEngineChecks();
    // The box's text with every checked engine in list order; a blank text starts nothing.
    void SearchSelectedEngines();
    // The box's text with the page's engine n: the term recorded in both search boxes and the
    // history, then a window that submits the engine's form (a blank one without the form).
    void SubmitEngineSearch(int n);

private:
    ReportList& List() const { return *m_site.reportList; }
    QAction* SearchCommand() const;
    QString SearchText() const;
    const SearchEngineDocument* Document() const;
    // The engine number of a listed record.
    int EngineOf(int record) const;
    int SelectedRecord() const;
    void ListKeyDown(int key);
    bool eventFilter(QObject* watched, QEvent* event) override;

    ToolPageSite m_site;
    SearchPageEngines m_engines;
};

// Makes the web search page for each load of the panel; the program's wiring installs it on
// tab 3.
class SearchPageMaker : public ToolPageMaker
{
public:
    std::unique_ptr<ToolPage> MakePage(const ToolPageSite& site) override;
};
