#pragma once

#include <QString>

class QMimeData;

// Pure tests and rewrites a browser window applies to the addresses it is given.
namespace BrowserClassifiers {

// The text without one pair of enclosing double quotes (both ends must have one).
QString TrimChars(const QString& text);

// A local file path or file: URL whose name ends in .url or .lnk (any letter case): an
// Internet shortcut to follow instead of showing the file.
bool IsShortcutFile(const QString& url);

// A local file path or file: URL whose name ends in .vtlt: a window layout to load.
bool IsLayoutTemplateFile(const QString& url);

// An about: address (any letter case), which names itself where a page has no title.
bool IsAboutAddress(const QString& url);

// The local path a file: URL or an absolute path names; empty for anything else.
QString LocalPathOf(const QString& url);

// A dropped link to a file on an FTP server is shown over http: a link beginning with
// "ftp:/" (in lower case unless told otherwise) and not ending in "/" gets "http:/" in place
// of that scheme.
QString RewriteDroppedFtpLink(const QString& link, Qt::CaseSensitivity scheme = Qt::CaseSensitive);

// The text of a link dragged in Mozilla's format (text/x-moz-url: UTF-16, the address, a line
// break and the link's title); empty when the drop has none.
QString MozUrlText(const QMimeData& data);

// The address of a link drop's data: the text up to the first NUL or line break.
QString LinkAddressOf(const QString& text);

// Whether a drop carries text of its own (text/plain), not only the text form the toolkit
// makes of its list of links.
bool HasOwnText(const QMimeData& data);

// The address an Internet shortcut file points to, following shortcuts to shortcuts a few
// hops at most and stopping on a repeat; empty when the chain breaks or loops. A script
// address comes back as it is written, for the door that follows it to refuse and tell as it
// tells any other (MainWindow::MayOpenForUser).
QString ResolveShortcutTarget(const QString& shortcutPath);

} // namespace BrowserClassifiers
