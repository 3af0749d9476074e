#include "ui/pagetools/WindowIconDownload.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/ShellHelpers.h"
#include "pagetools/SiteIconRules.h"
#include "platform/AbstractDownloadControl.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/PageLoadPoll.h"
#include "ui/browser/frmBrowser.h"

#include <QApplication>
#include <QIcon>

namespace {

const QString kIconFileName = QStringLiteral("favicon.ico");

} // namespace

WindowIconDownload& WindowIconDownload::Of(frmBrowser& window)
{
    if (WindowIconDownload* download = Find(window))
        return *download;
    return *new WindowIconDownload(window);
}

WindowIconDownload* WindowIconDownload::Find(frmBrowser& window)
{
    return window.findChild<WindowIconDownload*>(QString(), Qt::FindDirectChildrenOnly);
}

WindowIconDownload::WindowIconDownload(frmBrowser& window)
    : QObject(&window), m_window(window),
      DownldControl1(window.brwWebBrowser->NewDownloadControl(AppInit::State().sTmpFolder,
                                                              SiteIconRules::kMaxIconBytes, this))
{
    connect(DownldControl1, &AbstractDownloadControl::LoadComplete, this,
            &WindowIconDownload::DownldControl1_LoadComplete);
    connect(DownldControl1, &AbstractDownloadControl::LoadError, this,
            &WindowIconDownload::DownldControl1_LoadError);
}

void WindowIconDownload::LoadFavicon(const QString& iconUrl)
{
    SetWindowIcon(m_window, QStringLiteral(" "));
    if (SiteIconRules::MayFetchIcon(iconUrl, m_window.LocationURL()))
        LoadIconFile(iconUrl);
    else
        LoadSiteFavicon(); // an icon the page may not have fetched is a failed try
}

void WindowIconDownload::Cancel()
{
    DownldControl1->Cancel();
}

bool WindowIconDownload::SetWindowIcon(frmBrowser& window, const QString& iconPath)
{
    const bool loaded = AppInit::SetSmallIconFromFile(&window, iconPath);
    // The tab follows the window's icon; the sub-window's caption shows its own, the program's
    // when the site has none (an empty one would show the toolkit's logo there).
    if (QWidget* frame = window.Frame(); frame != &window)
        frame->setWindowIcon(loaded ? window.windowIcon() : QApplication::windowIcon());
    return loaded;
}

void WindowIconDownload::LoadIconFile(const QString& iconUrl)
{
    AppInit::RunLogged(QStringLiteral("frmBrowser_LoadIconFile()"), [&] {
        if (DownldControl1->Busy() != 0)
            DownldControl1->Cancel();
        DownldControl1->Start(iconUrl, 1, kIconFileName);
    });
}

void WindowIconDownload::LoadSiteFavicon()
{
    PageLoadPoll& poll = m_window.LoadPoll();
    if (poll.bIconFallbackDone)
        return;
    poll.bIconFallbackDone = true;
    DownldControl1->Cancel();
    if (SiteIconRules::MayFetchIcon(poll.sDefaultIconUrl, m_window.LocationURL()))
        DownldControl1->Start(poll.sDefaultIconUrl, 1, kIconFileName);
}

void WindowIconDownload::DownldControl1_LoadComplete()
{
    AppInit::RunLogged(QStringLiteral("DownldControl1_LoadComplete()"), [&] {
        const QString path = DownldControl1->FilePath();
        const bool iconSet = SetWindowIcon(m_window, path);
        if (!path.isEmpty())
            AppInit::KillFile(path);
        // A file that is no picture is a failed try.
        if (!iconSet)
            LoadSiteFavicon();
    });
}

void WindowIconDownload::DownldControl1_LoadError()
{
    LoadSiteFavicon();
}
