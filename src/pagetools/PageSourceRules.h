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

} // namespace PageSourceRules
