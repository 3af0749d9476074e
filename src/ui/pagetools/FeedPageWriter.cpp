#include "ui/pagetools/FeedPageWriter.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/settings/PreferExt.h"
#include "pagetools/FeedPageBuilder.h"
#include "pagetools/FeedReader.h"
#include "platform/XmlDocument.h"
#include "platform/web/GeneratedPageStore.h"
#include "platform/web/PageScript.h"
#include "ui/browser/frmBrowser.h"
#include "ui/services/Services.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>

namespace {

// The pictures of the feed pages come from the program's misc folder through its own scheme.
const QString kFeedPictureHost = QStringLiteral("misc");

QString feedPictureBase()
{
    return QStringLiteral("vantrel://") + kFeedPictureHost + '/';
}

FeedPageLook feedPageLook(const frmBrowser& window, const PreferExt* settings)
{
    FeedPageLook look;
    look.toggleImages = window.bToggleImages;
    look.windowNumber = window.WindowHandle();
    look.pictureBase = feedPictureBase();
    if (settings) {
        look.showChannelImage = settings->ActiveRSSTitleImage() != 0;
        look.cleaning = FeedItemSwitches::FromSettings(*settings);
    }
    return look;
}

QString feedToggleScript(const frmBrowser& window)
{
    const int scrollBarRoom = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window) + 2;
    const QVariantMap parameters{{QStringLiteral("minus"), QString(feedPictureBase() + "minus.gif")},
                                 {QStringLiteral("plus"), QString(feedPictureBase() + "plus.gif")},
                                 {QStringLiteral("scrollBarRoom"), scrollBarRoom}};
    return PageScript::text(QStringLiteral("feed-toggles"), parameters);
}

} // namespace

void FeedPageWriter::WriteXmlFeed(frmBrowser& window, const XmlDocument& document, const QString& documentUrl,
                                  const PreferExt* settings)
{
    QPointer<frmBrowser> guard(&window);
    AppInit::RunLogged(
        QStringLiteral("frmBrowser.WriteXmlFeed()"),
        [&] {
            GeneratedPageStore::ServeFolder(kFeedPictureHost, AppInit::State().sMiscFolder);
            const FeedContent feed = FeedReader::Read(document, documentUrl);
            const QString title = FeedPageBuilder::PageTitle(feed);
            window.WriteGeneratedPage(FeedPageBuilder::BuildPage(feed, feedPageLook(window, settings)),
                                      feedToggleScript(window));

            window.SetFormCaption(title);
            window.SetAdressText(window.sXmlFeedUrl);
            window.AddSessionItem(window.sFormCaption, window.sXmlFeedUrl, true, false);
            window.services().history().AddToHistory(window.sXmlFeedUrl, title, false, false, true);
            window.FitFeedWindow();
            // Queued events (a timer's tick, the user's input) run before the window counts as
            // showing a feed; they may close it.
            QCoreApplication::processEvents();
            if (!guard)
                return;
            if (feed.kind != FeedContent::Kind::Empty && feed.kind != FeedContent::Kind::ParseError)
                window.bIsXmlFeed = true;
            window.unsetCursor();
        },
        {},
        [&] {
            if (guard)
                guard->unsetCursor();
        });
    // A link tour waiting for this feed goes on.
    if (guard)
        guard->bRoundtripStepReady = true;
}
