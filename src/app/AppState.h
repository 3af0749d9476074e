#pragma once

#include <QString>
#include <QStringList>

namespace AppInit {

// The values start-up fills once and every other part of the program reads: folder paths,
// product name, command line. One instance for the process (State()).
struct ModuleState
{
    bool bMainWindowReady = false;
    QStringList sMonthNames; // "Jan" .. "Dec", index 0 = January

    // Special folders; empty where the system has none.
    QString sAppDataFolder;
    QString sMusicFolder;
    QString sPicturesFolder;
    QString sDocumentsFolder;
    QString sProgramFilesFolder;
    QString sWindowsFolder;
    QString sFavoritesFolder;
    QString sQuickLaunchLink;

    // The data folder and its fixed layout.
    QString sDataFolder;
    QString sSysFolder;
    QString sArchivFolder;
    QString sWltFolder;
    QString sTmpFolder;
    QString sHistFolder;
    QString sSessionFolder;
    QString sBookmarkFile;

    QString sAppFolder;  // folder of the program file
    QString sMiscFolder; // sAppFolder + "/misc"
    QString sLibFolder;  // sAppFolder + "/lib": the program's modules, loaded when first needed

    // Program-wide flags. bAppClosing is never cleared once set. bAcceptInput is false until
    // the main window is ready and while a modal dialog is open (LockExternalInput).
    bool bAppClosing = false;
    bool bAcceptInput = false;
    int nBusyDepth = 0; // see BusyGuard

    QString sCommandLine; // the arguments part of the command line, unchanged
    QString sProductName;
    QString sProductUrl; // UI text 104, once the table is loaded
    QString sAboutYears; // UI text 1207, once the table is loaded

    // The notices an ended run left untold that this start has told (UntoldNotices), each as icon,
    // title and text, until a store finds the same again: the store that finds its damage again,
    // left in place, tells it no second time.
    QStringList sEndedRunsNoticesTold;
    // The registry files whose failed writes the log has told this run (once each).
    QStringList sHiveFailuresLogged;
};

ModuleState& State();

// The system asked the program to end (SIGTERM, SIGHUP, SIGINT: TerminationSignals), from the
// moment the signal came, before a start's step or a dialog's loop has acted on it. No window is
// made from then on, and loops that open many stop. (A close the user asked for while a batch
// keeps the program busy lets the batch end first: bAppClosing.)
bool AskedToEnd();

// The program is on its way out: the system asked it to end, or a close was asked, which waits
// only for the busy work to end. A layout's windows stop opening on it, so a close or a signal
// while a layout of hundreds of windows opens ends the program within seconds.
bool ProgramEnding();

// The program is busy while a browser window is being created or a batch of windows is
// opened: the main window refuses to close and the window-open queue waits. Nested work
// (a batch of creations) keeps it busy until the outermost guard ends, on every way out.
class BusyGuard
{
public:
    BusyGuard() { ++State().nBusyDepth; }
    ~BusyGuard() { --State().nBusyDepth; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
};

// True refuses texts from a second start and drops on the main window; false accepts them.
// Called with true before every modal dialog and with false after it.
inline void LockExternalInput(bool lock)
{
    State().bAcceptInput = !lock;
}

// Refuses outside input for as long as it lives (a modal box or dialog is open) and then puts
// back what it found, so boxes opened inside one another leave input refused until the
// outermost closes.
class ExternalInputLock
{
public:
    ExternalInputLock() : m_wasAccepting(State().bAcceptInput) { LockExternalInput(true); }
    ~ExternalInputLock() { State().bAcceptInput = m_wasAccepting; }
    ExternalInputLock(const ExternalInputLock&) = delete;
    ExternalInputLock& operator=(const ExternalInputLock&) = delete;

private:
    bool m_wasAccepting;
};

inline bool IsAppBusy()
{
    return State().nBusyDepth > 0;
}

// Clears the ready flag and fills the month table.
void ResetModuleState();

// Fills the special folders, the Quick Launch link, the data folder with its subfolders and
// the bookmark archive path, the program and misc folders. Creates nothing.
void FillFolderPaths();

// A local path a setting holds (the search-engine file, the start layout), as the program opens
// it: a relative one read against the data folder (State().sDataFolder), an absolute one and a
// blank one as they are. Never the folder the program was started in: the same settings open the
// same files wherever the program was started.
QString SettingsFilePath(const QString& path);

// The data folder's name below Documents, and the name an older version used.
inline constexpr auto kDataFolderName = "Vantrel";
inline constexpr auto kOldDataFolderName = "VantrelData-10.2.7";

// Creates the data folder and its subfolders that are missing, in their fixed order. The
// settings folder is created owner-only since it holds the mail passwords.
void CreateDataFolders();

} // namespace AppInit
