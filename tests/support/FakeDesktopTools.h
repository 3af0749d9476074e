#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Fake xdg-settings and xdg-mime, first on the PATH for as long as the object lives: each
// appends one line, its name and arguments, to a log and ends with the exit code given (a
// failing one also complains "no desktop found"). The PATH is put back when the object ends.
class FakeDesktopTools
{
public:
    // The tools and their log go into folder.
    explicit FakeDesktopTools(const QString& folder, int settingsExit = 0, int mimeExit = 0);
    ~FakeDesktopTools();
    FakeDesktopTools(const FakeDesktopTools&) = delete;
    FakeDesktopTools& operator=(const FakeDesktopTools&) = delete;

    // The calls made so far, one "tool arguments" line each, in order.
    QStringList calls() const;

private:
    QString m_log;
    QByteArray m_savedPath;
};
