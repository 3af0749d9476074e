#pragma once

#include "ui/services/SiteIcons.h"

// The SiteIcons service: each browser window fetches its site's icon with a download control of
// its own (WindowIconDownload) and shows it as its window icon, which its tab shows too.
class WindowSiteIcons : public SiteIcons
{
public:
    void LoadFavicon(frmBrowser& window, const QString& iconUrl) override;
    void CancelIconDownload(frmBrowser& window) override;
    void SetWindowIcon(frmBrowser& window, const QString& iconPath) override;
};
