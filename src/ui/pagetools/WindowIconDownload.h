#pragma once

#include <QObject>
#include <QString>

class AbstractDownloadControl;
class frmBrowser;

// The download of one browser window's site icon, a child of the window: its download control
// DownldControl1 (one per window, so windows fetching at once never share a download or a file),
// the one fallback from the page's icon link to the site's "/favicon.ico", and the icon set from
// the file, which is deleted after use.
class WindowIconDownload : public QObject
{
    Q_OBJECT

public:
    // The window's download, made with its first use.
    static WindowIconDownload& Of(frmBrowser& window);
    // The window's download, or none before the window fetched an icon.
    static WindowIconDownload* Find(frmBrowser& window);

    // Fetches the icon; an address that may not be fetched (no host, not http or https) is a
    // failed try. The window shows no icon meanwhile.
    void LoadFavicon(const QString& iconUrl);
    void Cancel();
    // The window (and its tab) takes the icon of the file; a single blank, or a file that holds
    // no picture, removes it. True when the icon was set.
    static bool SetWindowIcon(frmBrowser& window, const QString& iconPath);

private:
    explicit WindowIconDownload(frmBrowser& window);

    void LoadIconFile(const QString& iconUrl);
    void LoadSiteFavicon();
    void DownldControl1_LoadComplete();
    void DownldControl1_LoadError();

    frmBrowser& m_window;
    AbstractDownloadControl* DownldControl1;
};
