#pragma once

#include <QString>

// Which address the source command fetches, and the file name it asks the download for.
namespace PageSourceRules {

// The name part of an address: a trailing "/" or "\" and the query dropped, then what follows
// the last separator. Always a plain file name: "", "." and ".." give "tmpfile", and every
// character a file name cannot hold (separators, ":", control characters ...) becomes "_".
QString GetUrlName(const QString& url);

// The address whose source is shown: the page's location, or the focused frame's src as
// written (frameSrc, when a frame has the focus); a src from the root goes behind the page's
// server, one without an http, https or file scheme behind the page's folder. "" when there is
// nothing to fetch.
QString SourceAddress(const QString& locationUrl, bool frameFocused, const QString& frameSrc);

// The address whose source is shown for the page as the engine describes it, with the base its
// addresses resolve against and its origin. On a page read from the web (AppInit::IsReadFromTheWeb,
// also a blob: document a served page made, or a base on the web): the location, or the focused
// frame's src resolved against the base as the engine resolves it (AppInit::ResolvedWebLink), ""
// when a web page may not link to it, so that no file of this machine or page of the program is
// read for a page a server sent. On any other page: SourceAddress.
QString PageSourceAddress(const QString& locationUrl, bool frameFocused, const QString& frameSrc,
                          const QString& base, const QString& origin);

} // namespace PageSourceRules
