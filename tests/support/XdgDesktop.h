#pragma once

#include "EnvironmentValue.h"

#include <QString>
#include <QStringList>

#include <list>
#include <source_location>

// The desktop's real xdg-settings and xdg-mime over the test's own folders, for as long as the
// object lives (inside a TempHome, whose XDG_CONFIG_HOME keeps the defaults in mimeapps.list):
// the system's data folders are replaced by one of the object's, so no launcher of the system is
// seen, and no desktop environment, session bus or $BROWSER is named, so the tools work as on a
// plain desktop. The variables are put back when it ends.
class XdgDesktop
{
public:
    explicit XdgDesktop(const QString& folder);

    // Another web browser, as a package installs one: an executable folder/bin/<name> and its
    // launcher <name>.desktop in the object's data folder, listing web pages and links.
    void addBrowser(const QString& name);

    struct Answer
    {
        int exitCode = -1;
        QString output; // the first line printed, trimmed
    };
    // Runs one of the real tools with the arguments to its end; a tool that had not ended within
    // its limit (toolLimitMs), or was ended by a signal, is a failure at the caller's line that
    // says so, and the answer holds no exit code.
    Answer run(const QString& tool, const QStringList& arguments,
               std::source_location where = std::source_location::current()) const;

    // What a run of the tools may take: three times the shared limit, stretched as every wait is,
    // since a busy machine takes tens of seconds for the hundreds of programs they start.
    static int toolLimitMs(std::source_location where = std::source_location::current());

private:
    QString m_folder;
    std::list<EnvironmentValue> m_environment;
};
