#include "pagetools/FeedReader.h"

#include "pagetools/FeedItemCleaning.h"
#include "platform/HtmlDocument.h"
#include "platform/XmlDocument.h"

namespace {

// An Atom title is plain text unless its type says it is HTML, escaped in the feed: its markup
// is not the title's text. A title too large or too deep to parse is kept as written.
constexpr qsizetype kMaxAtomTitleBytes = 64 * 1024;

// The text of the first child element of that name; empty when there is none.
QString feedChildText(const pugi::xml_node& parent, const char* name)
{
    return XmlDocument::text(parent.child(name));
}

FeedItem feedItemOf(const pugi::xml_node& item, const char* descriptionName)
{
    return {
        feedChildText(item, "title"), feedChildText(item, "link"), feedChildText(item, descriptionName), {}};
}

QString atomTitleOf(const pugi::xml_node& parent)
{
    const pugi::xml_node title = parent.child("title");
    const QString text = XmlDocument::text(title);
    if (XmlDocument::attribute(title, "type") != QLatin1String("html"))
        return text;
    HtmlParseLimits limits;
    limits.maxUtf8Bytes = kMaxAtomTitleBytes;
    limits.maxDepth = FeedItemCleaning::kDeepestMarkup;
    const std::optional<HtmlDocument> document = HtmlDocument::ParseFragment(text, limits);
    return document && document->body() ? document->body()->RenderedText() : text;
}

void readRss(const pugi::xml_node& root, FeedContent& feed)
{
    const pugi::xml_node channel = root.child("channel");
    if (!channel)
        return;
    feed.title = feedChildText(channel, "title");
    feed.modifiedDate = feedChildText(channel, "lastBuildDate");
    feed.publicationDate = feedChildText(channel, "pubDate");
    // Only RSS 0.91 feeds give their date in Dublin Core's element instead.
    if (feed.publicationDate.isEmpty() && XmlDocument::attribute(root, "version") == QLatin1String("0.91"))
        feed.publicationDate = feedChildText(channel, "dc:date");
    feed.imageUrl = feedChildText(channel.child("image"), "url");
    for (const pugi::xml_node& item : channel.children("item")) {
        FeedItem read = feedItemOf(item, "description");
        read.date = feedChildText(item, "pubDate");
        feed.items.append(read);
    }
}

void readRdf(const pugi::xml_node& root, FeedContent& feed)
{
    const pugi::xml_node channel = root.child("channel");
    feed.title = feedChildText(channel, "title");
    feed.imageUrl = XmlDocument::attribute(channel.child("image"), "rdf:resource");
    // RSS 1.0 puts its items beside the channel, not inside it.
    for (const pugi::xml_node& item : root.children("item"))
        feed.items.append(feedItemOf(item, "description"));
}

void readAtom(const pugi::xml_node& root, FeedContent& feed)
{
    feed.title = atomTitleOf(root);
    feed.modifiedDate = feedChildText(root, "modified");
    for (const pugi::xml_node& entry : root.children("entry")) {
        FeedItem read = feedItemOf(entry, "content");
        // An entry without content (most Atom 1.0 entries) gives its text as its summary.
        if (read.description.isEmpty())
            read.description = feedChildText(entry, "summary");
        read.title = atomTitleOf(entry);
        read.link = XmlDocument::attribute(entry.child("link"), "href");
        feed.items.append(read);
    }
}

} // namespace

FeedContent FeedReader::Read(const XmlDocument& document, const QString& address)
{
    FeedContent feed;
    const pugi::xml_node root = document.documentElement();
    if (!root) {
        if (!document.parseError().isEmpty()) {
            feed.kind = FeedContent::Kind::ParseError;
            feed.errorReason = document.parseError().reason;
            feed.errorLine = document.parseError().line;
            feed.errorUrl = address;
        }
        return feed;
    }
    const QString name = XmlDocument::characters(root.name());
    if (name == QLatin1String("rss")) {
        feed.kind = FeedContent::Kind::Rss;
        readRss(root, feed);
    } else if (name == QLatin1String("rdf:RDF")) {
        feed.kind = FeedContent::Kind::Rdf;
        readRdf(root, feed);
    } else if (name == QLatin1String("feed")) {
        feed.kind = FeedContent::Kind::Atom;
        readAtom(root, feed);
    } else {
        feed.kind = FeedContent::Kind::UnknownType;
    }
    feed.address = address;
    feed.imageUrl = FeedItemCleaning::FeedAddress(feed.imageUrl, address);
    for (FeedItem& item : feed.items)
        item.link = FeedItemCleaning::FeedAddress(item.link, address);
    return feed;
}
