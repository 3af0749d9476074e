#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Fake xdg-settings and xdg-mime, first on the PATH for as long as the object lives: each
// appends one line, its name and arguments, to a log and ends with the exit code given (a
// failing one also complains "no desktop found"). Ending well, they keep the defaults they are
// given, as the generic desktop does ("xdg-settings set default-web-browser" sets the http and
// https links). Asked ("xdg-mime query default", "xdg-settings get default-web-browser": the
// program of http links), they answer whatever the exit code given: outside a full desktop
// session the real ones fail to set but still tell. The desktop's programs are only those added
// here: the system's launchers are hidden (the system's other data folders stay reachable).
// PATH and XDG_DATA_DIRS are put back when the object ends, and a held tool goes on.
class FakeDesktopTools
{
public:
    // The tools and their log go into folder.
    explicit FakeDesktopTools(const QString& folder, int settingsExit = 0, int mimeExit = 0);
    ~FakeDesktopTools();
    FakeDesktopTools(const FakeDesktopTools&) = delete;
    FakeDesktopTools& operator=(const FakeDesktopTools&) = delete;

    // A desktop whose tools take long: from now on "xdg-settings set" logs its call and then
    // waits until release() (or the object's end).
    void holdSettings();
    void release();

    // The calls made so far, one "tool arguments" line each, in order.
    QStringList calls() const;
    // Those of them that change a default, not the questions.
    QStringList changes() const;
    // The launcher the desktop now names for a media type; empty when none.
    QString defaultFor(const QString& mimeType) const;

    enum class Start
    {
        Directly,
        InTerminal, // its launcher says Terminal=true
    };
    // A program of the desktop, run as folder/bin/<name>, whose launcher <name>.desktop lists
    // mimeType; with isDefault, "xdg-mime query default" names it for that type. Started, it
    // writes the arguments it was given where argumentsOf reads them.
    void addProgram(const QString& name, const QString& mimeType, bool isDefault,
                    Start start = Start::Directly);
    // The path of the program that addProgram made.
    QString programPath(const QString& name) const;
    // The arguments the program was last started with, one an entry; none while it never ran.
    QStringList argumentsOf(const QString& name) const;

private:
    // XDG_DATA_DIRS for the fake: its own launchers' folder, then every system data folder
    // through a copy of links that leaves out the folder of launchers.
    QByteArray dataFoldersWithoutSystemLaunchers() const;

    QString m_folder;
    QString m_log;
    QString m_hold;
    QByteArray m_savedPath;
    QByteArray m_savedDataDirs;
    bool m_hadDataDirs;
};
