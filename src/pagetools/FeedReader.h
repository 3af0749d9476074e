#pragma once

#include <QList>
#include <QString>

class XmlDocument;

// One item of a feed as the feed page shows it; every value is the feed's own text, empty when
// the feed gives none. Dates are shown as written, never parsed.
struct FeedItem
{
    QString title;
    QString link;
    QString description; // HTML source as the feed's author wrote it
    QString date;
};

// What a fetched feed document holds for its page: its kind, the channel's title, picture and
// dates, and its items in document order. A document that did not parse keeps why, where and
// from which address.
struct FeedContent
{
    enum class Kind
    {
        Empty,       // no document element and no parse error: an empty page
        ParseError,  // the document did not parse
        UnknownType, // a document element of no feed format read here
        Rss,         // "rss": RSS 0.91 and 2.0
        Rdf,         // "rdf:RDF": RSS 1.0
        Atom,        // "feed"
    };

    Kind kind = Kind::Empty;
    QString title;
    QString imageUrl;
    QString publicationDate;
    QString modifiedDate;
    QList<FeedItem> items;
    // Kind::ParseError: the parser's reason, the line it stopped on and the document's address.
    QString errorReason;
    int errorLine = 0;
    QString errorUrl;
    // Where the document was read from: its items' links and its picture are read against it
    // (FeedItemCleaning::FeedAddress), its descriptions' addresses when they are cleaned.
    QString address;

    // A feed of a format read here (its items, if any, are shown).
    bool isFeed() const { return kind == Kind::Rss || kind == Kind::Rdf || kind == Kind::Atom; }
};

namespace FeedReader {

// Reads a fetched feed document, loaded from address. Elements are matched by their names as
// written, prefix included ("rdf:RDF", "dc:date"), never by namespace; a child is the first
// child element of that name and its value all the text below it, so an escaped or CDATA
// description arrives as HTML source. An Atom title of type "html" reads as the text its markup
// shows; an Atom entry without content shows its summary. A channel without a title, and an
// Atom link without an address, read as empty.
FeedContent Read(const XmlDocument& document, const QString& address);

} // namespace FeedReader
