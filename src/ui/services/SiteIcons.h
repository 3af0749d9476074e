#pragma once

#include <QString>

class frmBrowser;

// A browser window's icon from its site: the download of the site icon and the icon shown.
class SiteIcons
{
public:
    virtual ~SiteIcons() = default;

    // Downloads the site icon of the window from the address.
    virtual void LoadFavicon(frmBrowser& window, const QString& iconUrl) = 0;
    // Cancels the window's running icon download.
    virtual void CancelIconDownload(frmBrowser& window) = 0;
    // Shows the icon file for the window; a single blank resets the window's icon.
    virtual void SetWindowIcon(frmBrowser& window, const QString& iconPath) = 0;
};
