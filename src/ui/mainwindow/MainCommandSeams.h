#pragma once

#include <QString>
#include <functional>

class QAction;

// The main window's commands that parts of the program not built yet carry out: window
// layouts, page tools, search, feeds, the quick bookmark folder, the
// settings dialog, the security report, the update check and the about box. Each hook is
// empty (does nothing, answers "no" or 0) until the work that builds that part installs it.
struct MainCommandSeams
{
    // --- window layouts
    std::function<void()> SaveWindowLayout;
    std::function<void()> LoadWindowLayoutCmd;

    // --- page tools of the active window
    std::function<void()> ShowHtmlCode;
    std::function<void()> ShowPictureList;
    std::function<void()> ShowDocumentStructure;
    std::function<void()> VisitAllLinks;
    std::function<void()> VisitAllFrameLinks;
    std::function<void()> SetActiveAsHomepage;
    std::function<void()> OpenAllLinksOfActive;

    // --- search: the number of engines loaded, an engine entry toggled, the search box's icon,
    // a search run, and the engine file reloaded after the settings changed it
    std::function<int()> SearchEngineCount;
    std::function<void(QAction* engine)> ToggleSearchEngine;
    std::function<void()> LoadSearchEngineIcon;
    std::function<void()> RunSearch;
    std::function<void()> ReloadSearchEngines;

    // --- news feeds of the active window (1 to 50)
    std::function<void(int feed)> OpenFeedItem;

    // --- the quick bookmark folder: its chooser, its number of entries, one entry (from 1)
    std::function<void()> SelectQuickUrlFolder;
    std::function<int()> QuickUrlCount;
    std::function<void(int entry)> OpenQuickUrlItem;

    // --- dialogs: the settings dialog (true when left with OK), the security report, the
    // update check and the about box
    std::function<bool()> ShowSettingsDialog;
    std::function<void()> ShowSecurityReport;
    std::function<void()> ShowVersionCheck;
    std::function<void()> ShowAbout;
};
