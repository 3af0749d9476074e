#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <pugixml.hpp>

class HtmlDocument;
class HtmlNode;

// A bookmark HTML file as browsers export it ("<!DOCTYPE NETSCAPE-Bookmark-file-1>") read into
// the bookmark archive's shape, without a web view: the bytes decoded, parsed by HtmlDocument
// (nothing runs, nothing is fetched) and the nested lists walked as a browser's document object
// model shows them. Pure code, safe on any thread.
namespace NetscapeBookmarkFile {

// The largest file imported; a larger one is refused before it is read.
inline constexpr qint64 kLargestFile = qint64(256) * 1024 * 1024;
// The most elements a file may open inside one another (every folder opens two, its DT and its
// DL): a real export nests a few dozen, and the parser's time grows with the square of the
// nesting. A deeper file is refused before it is parsed.
inline constexpr int kDeepestNesting = 1000;

// The file's text: a byte-order mark decides, else a META charset near the top, else UTF-8
// when the bytes are valid UTF-8, else Windows-1252 (what this program's own export wrote
// before it became pure ASCII).
QString DecodeBookmarkPage(const QByteArray& bytes);
// The same text as UTF-8, the form the parser reads: the bytes themselves when they are UTF-8
// already, so that a large file is not copied twice over.
QByteArray BookmarkPageUtf8(const QByteArray& bytes);

// Reads and parses the file; none when it cannot be read, is larger than kLargestFile, nests
// deeper than kDeepestNesting, or the parser refuses it. failure (when given) then says why.
std::optional<HtmlDocument> ReadBookmarkPage(const QString& path, QString* failure = nullptr);

// Every A element of the body: the most bookmarks the file can give.
int CountAnchors(const HtmlDocument& page);

// Called after every bookmark created with the number created so far.
using Progress = std::function<void(int nC)>;

// Walks one nested list (a DL element) into parent, depth first: a DT whose first child is a
// heading followed by a DL (or followed by a DD holding a DL) becomes a folder with that list
// as its content; a DT whose first child is an A becomes an item (a FEED first inside the A
// marks a feed, a following DD is the description); everything else adds nothing. Addresses
// are resolved against base (AppInit::ResolvedFileLink). Returns the number of bookmarks created.
int CreateXChilds(pugi::xml_document& document, pugi::xml_node parent, const HtmlNode& list, const QUrl& base,
                  const Progress& progress = {});

// Builds a new archive document (declaration and vtx root) from the first DL of the page's
// body; lists outside it are not read. False when that list gives no top-level folder or item
// (or there is none): the document then holds nothing worth saving.
bool CreateXMLBookmarkDocument(const HtmlDocument& page, const QUrl& base, pugi::xml_document& document,
                               const Progress& progress = {});

// The whole import up to the new archive file: reads the page, builds the archive of its first
// list and writes it to preparedFile, which is then checked to load as an archive. maximum
// (when given) is told the number of anchors before the walk begins. Empty on success,
// otherwise why nothing usable was written (preparedFile is then removed).
QString PrepareArchiveFile(const QString& pagePath, const QString& preparedFile,
                           const std::function<void(int maximum)>& maximum = {},
                           const Progress& progress = {});

} // namespace NetscapeBookmarkFile
