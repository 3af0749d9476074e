#pragma once

#include <QObject>
#include <QString>

// Where every end of a download of a profile is told: saved, failed or cancelled by the user. A
// download outlives the window it started in (a window opened only for the file closes once the
// user has answered the box, and the user may close any other meanwhile), so its end is told
// here, once, to whoever listens for as long as the profile lives, never through that window.
// The profile's downloads own it; a window's control leads to it (AbstractWebBrowserControl).
class DownloadOutcomes : public QObject
{
    Q_OBJECT

public:
    explicit DownloadOutcomes(QObject* parent) : QObject(parent) {}

Q_SIGNALS:
    // A download ended; failed: the file is not where the user wanted it, and the words say why.
    void Ended(const QString& words, bool failed);
    // The words of a failure told before, said again as the user now waits for the file (it
    // failed while the box asked where it goes, and the user chose Save).
    void FailureRepeated(const QString& words);
};
