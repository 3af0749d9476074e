#pragma once

class PreferExt;
class QString;
class XmlDocument;
class frmBrowser;

// Shows a fetched feed document in its browser window: reads it (FeedReader), writes the feed
// page (FeedPageBuilder) into the window as a generated page with the program's toggle script
// beside it, and then gives the window the feed's caption, address, session entry and history
// entry and a feed window's size.
namespace FeedPageWriter {

// The window's sXmlFeedUrl names the feed in its address box, session and history entries,
// whatever address the document came from; the document's links are read against
// documentUrl, where it came from after redirects. settings (none: the defaults) say whether the
// channel's picture shows and what descriptions keep. A failure is logged as
// "frmBrowser.WriteXmlFeed()" and ends the work where it happened.
void WriteXmlFeed(frmBrowser& window, const XmlDocument& document, const QString& documentUrl,
                  const PreferExt* settings);

} // namespace FeedPageWriter
