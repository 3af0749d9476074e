#pragma once

#include <QObject>

class QWebEngineDownloadRequest;
class QWebEngineProfile;
class WebBrowserControl;

// The files that pages of a profile download: each is saved where the user says in a save
// dialog (proposed in the user's download folder), its progress and its end are reported to
// the control whose page started it, a failed or cancelled download leaves no partial file,
// and a finished one may be opened with the desktop's handler. A window that was opened only
// for the download closes once the user has decided.
class WebDownloads : public QObject
{
    Q_OBJECT

public:
    // Handles every download of the profile from now on; lives as long as the profile.
    static void watch(QWebEngineProfile* profile);

private:
    explicit WebDownloads(QWebEngineProfile* profile);

    void requested(QWebEngineDownloadRequest* download);
    void follow(QWebEngineDownloadRequest* download, WebBrowserControl* control, bool replacesFile);
};
