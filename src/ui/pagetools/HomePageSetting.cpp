#include "ui/pagetools/HomePageSetting.h"

#include "app/settings/Prefer.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/PlainText.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/frmBrowser.h"

#include <QAction>
#include <QToolBar>

void HomePageSetting::SetHomepage(frmBrowser& window, Prefer& prefer)
{
    const QString location = window.brwWebBrowser->LocationURL();
    QString home;
    if (!window.sXmlFeedUrl.isEmpty()) {
        prefer.setHomeTitle("<FEED />" + location);
        home = window.sXmlFeedUrl;
    } else {
        prefer.setHomeTitle(QString());
        home = window.IsFolder()       ? window.GetFolderUrl()
               : window.bIsVideoWindow ? window.sVideoUrl
                                       : location;
    }
    prefer.setHomeUrl(home);
    prefer.SavePref();
    if (QAction* homeButton = CommandBars::FindControlIn(window.CMDToolbar, BrowserCommand::Home))
        homeButton->setToolTip(PlainText::ToolTip(prefer.HomeUrl().trimmed()));
}
