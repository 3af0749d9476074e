#pragma once

#include <QString>
#include <QStringList>

// Other programs of the desktop: the user's mailto: handler and text viewer as command lines
// (asked of xdg-mime, read from their launchers), and starting a program detached from this one
// with an argument list, never through a shell. Tests derive from it to answer for the desktop.
class DesktopPrograms
{
public:
    // A launcher of an application folder: its file name and what it holds.
    struct Launcher
    {
        QString fileName;
        QString content;
    };

    virtual ~DesktopPrograms() = default;

    // The desktop's mailto: handler as a command line; "" when there is none.
    virtual QString MailtoHandler() const;
    // The desktop's program for plain text (text/plain) as a command line: its default when that
    // needs no terminal, else the first other launcher for text/plain that needs none; "" when
    // there is none.
    virtual QString TextViewer() const;
    // False when the program could not be started; the reason then goes to failure when given.
    virtual bool StartDetached(const QString& program, const QStringList& arguments,
                               QString* failure = nullptr) const;

    // The command line of a launcher's Exec entry without its field codes (%u, %U, %f, ...).
    static QString ExecCommandOf(const QString& desktopFileContent);
    // The value of a key of a launcher's [Desktop Entry] group, without blanks at both ends; ""
    // when the group does not hold the key.
    static QString DesktopEntryValue(const QString& desktopFileContent, const QString& key);
    // The launchers of the application folders (the user's first) that list the MIME type, each
    // file name once: the first folder holding it counts.
    static QList<Launcher> LaunchersListing(const QString& mimeType, const QStringList& applicationFolders);

private:
    // The launcher xdg-mime names as the default for the MIME type; an empty one when it names
    // none or its file is not there.
    static Launcher DefaultLauncherOf(const QString& mimeType);
};
