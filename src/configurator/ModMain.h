#pragma once

#include <QString>
#include <QStringList>

struct OsVersionRecord;
namespace AppInit {
struct WindowsVersion;
}

// vantrelcfg, the configurator the desktop's default-program settings start: it shows or
// hides the browser's launcher, records whether the browser's icons are visible, and makes the
// browser the default one. It shows no window and reports nothing, whatever happens.
namespace ModMain {

// Runs the configurator for its command line, started from ownFolder (the folder of its own
// program file, the "misc" folder below the browser's). The first of "/hide", "/reinst" and
// "/show" decides; without a valid program file name nothing is changed.
void Main(const QString& commandLine, const QString& ownFolder);

// The words of the command line, read by the program's own grammar (AppInit::ParseCommandLine):
// blanks and tabs separate, double quotes group and are dropped, an empty quoted word counts,
// an unclosed quote is dropped with what follows it.
QStringList SplitCommandLine(const QString& commandLine);

// The browser's program folder: the configurator's own folder without a trailing "/misc",
// compared without regard to case.
QString ProgramFolderOf(const QString& ownFolder);

// The browser's program file name: the last word that holds no "/" (words with one are
// switches). Empty when there is none, or when it is not the bare name of a file in the
// program folder, so that no word can point the registration elsewhere.
QString ProgramFileNameOf(const QStringList& words, const QString& programFolder);

enum class Switch
{
    None,
    Hide,
    Reinst,
    Show
};

// The first word, in any letter case, that is "/hide", "/reinst" or "/show".
Switch FirstSwitchOf(const QStringList& words);

// The configurator's own reading of the system's version: every NT version from 6 on counts
// as Vista, there is no separate Windows 7.
AppInit::WindowsVersion ClassifyWindowsVersion(const OsVersionRecord& record);

// Creates the launcher at the Quick Launch path when it is missing (bShow) or deletes it, then
// records the visibility with WriteIconsVisible. A launcher that cannot be made still leaves
// the visibility recorded.
void SetQuickLaunchIcon(bool bShow);

// Writes IconsVisible (1 or 0) into the browser's start-menu entry, only when that entry's
// InstallInfo key exists.
void WriteIconsVisible(bool bShow);

// The default-browser registration of the web classes (no picture classes) under the program
// file name; a failure ends the registration and is not reported.
void RegisterAsDefaultBrowser(const QString& programFileName);

} // namespace ModMain
