/*
 * Forwards icon requests to the WindowIconDownload of the given browser window and keeps no state
 * itself.
 */
#include "ui/pagetools/WindowSiteIcons.h"

#include "ui/pagetools/WindowIconDownload.h"

void WindowSiteIcons::LoadFavicon(frmBrowser& window, const QString& iconUrl)
{
    WindowIconDownload::Of(window).LoadFavicon(iconUrl);
}

void WindowSiteIcons::CancelIconDownload(frmBrowser& window)
{
    // Find creates nothing, so cancelling before any fetch does nothing.
    if (WindowIconDownload* download = WindowIconDownload::Find(window))
        download->Cancel();
}

void WindowSiteIcons::SetWindowIcon(frmBrowser& window, const QString& iconPath)
{
    WindowIconDownload::SetWindowIcon(window, iconPath);
}
