#pragma once

#include <QObject>
#include <QPointer>

class PopupNotifier;
class QWebEngineDownloadRequest;
class QWebEngineProfile;
class WebBrowserControl;

// The files that pages of a profile download: the control whose page starts one hears of it
// first (FileDownload) and may stop it; otherwise it is saved where the user says in a save
// dialog (proposed in the user's download folder), its progress and its end are reported to
// the control whose page started it, a failed or cancelled download leaves no partial file,
// and a finished one is announced by a notice that goes by itself, with a link that opens the
// file with the desktop's handler; nothing stops the user. A window that was opened only for
// the download closes once the user has decided.
class WebDownloads : public QObject
{
    Q_OBJECT

public:
    // Handles every download of the profile from now on; lives as long as the profile.
    static void watch(QWebEngineProfile* profile);

private:
    explicit WebDownloads(QWebEngineProfile* profile);

    void requested(QWebEngineDownloadRequest* download);
    void saveWhereTheUserSays(QWebEngineDownloadRequest* download, QPointer<WebBrowserControl> control);
    void follow(QWebEngineDownloadRequest* download, WebBrowserControl* control, bool replacesFile);
    // The notice of a finished download at the bottom right of the window, replacing the last.
    void announce(QWidget* window, const QString& path);

    QPointer<PopupNotifier> m_notice;
    QString m_announcedPath;
};
