/*
 * Turns the drag data of a drop into bookmarks in two stages. TreeDropData::Read sorts the data
 * into local files, one link with its title, and text; BookmarksOf then picks one of these kinds
 * and works out address and title for each bookmark. Neither stage touches the tree or the
 * archive, so adding and saving stay with the caller.
 */
#include "bookmarks/page/adding/BookmarkDrops.h"

#include "app/BrowserClassifiers.h"

#include <QMimeData>
#include <QUrl>

TreeDropData TreeDropData::Read(const QMimeData& data)
{
    TreeDropData drop;
    const QList<QUrl> urls = data.urls();
    for (const QUrl& url : urls) {
        // All local files are collected, but of the other addresses only the first becomes the
        // link.
        if (url.isLocalFile())
            drop.files << url.toLocalFile();
        else if (!drop.hasLink) {
            drop.link = url.toString();
            drop.hasLink = true;
        }
    }
    if (data.hasFormat(QStringLiteral("text/x-moz-url"))) {
        const QString mozUrl = BrowserClassifiers::MozUrlText(data);
        // The second line is the title, cut at a closing null character: an address, a line break,
        // "News" and a null give "News". It is read even when the address list has already
        // supplied the link.
        drop.linkTitle = mozUrl.section(u'\n', 1, 1).section(QChar(0), 0, 0).trimmed();
        if (!drop.hasLink) {
            drop.link = BrowserClassifiers::LinkAddressOf(mozUrl);
            drop.hasLink = true;
        }
    }
    if (BrowserClassifiers::HasOwnText(data))
        drop.text = data.text();
    return drop;
}

namespace BookmarkDrops {

namespace {

// A bookmark made from a drop opens with both bars.
Bookmark droppedBookmark(const QString& title, const QString& address)
{
    Bookmark bookmark;
    bookmark.Titel = title;
    bookmark.URL = address;
    bookmark.Adresszeile = true;
    bookmark.Toolbar = true;
    return bookmark;
}

// The text after the last separator, when the first one stands before the last character.
void takeLastPart(const QString& text, QChar separator, QString& title)
{
    // "a/b" gives "b", while "a/" has its first separator at the end and leaves the title as it
    // was.
    const qsizetype first = text.indexOf(separator);
    if (first >= 0 && first < text.size() - 1)
        title = text.mid(text.lastIndexOf(separator) + 1);
}

// The words of a dropped link, when it brought any besides its address; else the title the
// address gives.
QString linkTitle(const TreeDropData& drop, const QString& address)
{
    // Text comes before the link's own title. Both the address and the raw link are compared,
    // since the address may have been rewritten and words repeating either are no title.
    for (const QString& words : {drop.text.simplified(), drop.linkTitle.simplified()}) {
        if (!words.isEmpty() && words != address && words != drop.link.trimmed())
            return words;
    }
    const QString title = GetTitleForUrl(address);
    // Only one closing separator is dropped, so "a/b//" becomes "a/b/" with an empty last part,
    // and the whole address serves as the title.
    return title.isEmpty() ? address : title;
}

} // namespace

QString GetTitleForUrl(const QString& sUrl)
{
    QString text = sUrl.trimmed();
    if (text.endsWith('/') || text.endsWith('\\'))
        text.chop(1);
    QString title = text;
    takeLastPart(text, '/', title);
    // Searches the full text again, so a backslash overrides the slash result: "a\b/c" first gives
    // "c", then "b/c".
    takeLastPart(text, '\\', title);
    return title;
}

QString DroppedAddress(const QString& text)
{
    const QString path = BrowserClassifiers::LocalPathOf(text);
    // Both conditions are needed: text without the file: prefix stays as dropped even if it names
    // a path, and a file: address that yields no path is kept whole.
    return text.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive) && !path.isEmpty() ? path : text;
}

DroppedBookmarks BookmarksOf(const TreeDropData& drop)
{
    DroppedBookmarks dropped;
    if (!drop.files.isEmpty()) {
        dropped.isFileBatch = true;
        for (const QString& file : drop.files) {
            const QString address = DroppedAddress(file);
            dropped.bookmarks << droppedBookmark(address.isEmpty() ? QString() : GetTitleForUrl(address),
                                                 address);
        }
        return dropped;
    }
    const QString text = drop.text.trimmed();
    // A link can be marked present and still be blank; the drop's text is then used instead.
    if (drop.hasLink && !drop.link.trimmed().isEmpty()) {
        const QString address =
            BrowserClassifiers::RewriteDroppedFtpLink(drop.link.trimmed(), Qt::CaseInsensitive);
        dropped.bookmarks << droppedBookmark(linkTitle(drop, address), address);
    } else if (!text.isEmpty()) {
        const QString address = DroppedAddress(text);
        dropped.bookmarks << droppedBookmark(GetTitleForUrl(address), address);
    }
    return dropped;
}

} // namespace BookmarkDrops
