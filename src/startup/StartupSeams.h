#pragma once

#include <QString>
#include <functional>

class CSessionManager;
class MDIForm1;
class PreferExt;

// Calls of the start-up into parts of the program that are not built yet. Each hook is empty
// (does nothing, answers "no") until the work that builds that part installs it in main().
struct StartupSeams
{
    // The session manager's InitSession with the extended settings, on the instance the
    // start-up made for the session folder; answers ForceReload (the previous run ended
    // abnormally).
    std::function<bool(CSessionManager& sessions, PreferExt& preferExt)> InitSession;
    // The last session's checklist (MDIForm1.SesssionDlg): reopens the checked windows and
    // answers bReloadSession (true when the user confirmed it).
    std::function<bool(MDIForm1& form)> SesssionDlg;
    // Reopens every window of the last session.
    std::function<void(MDIForm1& form)> RestoreLastSession;

    // A window layout file (Layout.LoadLayout); it reports its own failures.
    std::function<void(MDIForm1& form, const QString& file)> LoadLayout;
    // The items of the start bookmark folder.
    std::function<void(MDIForm1& form)> OpenStartFolder;
    // Starts loading the search-engine file.
    std::function<void(MDIForm1& form)> LoadSearchFile;
    // A feed as a window of its own.
    std::function<void(MDIForm1& form, const QString& url)> OpenXmlFeedBkm;

    // The visual theme: the program-wide value before the main window loads, and applying
    // it to the main window.
    std::function<void(int style)> SetVisualStyleGlobal;
    std::function<void(MDIForm1& form, int style)> UpdateVisualStyle;
};
