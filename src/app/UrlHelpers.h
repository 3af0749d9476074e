#pragma once

#include <QString>

namespace AppInit {

// The scheme and host of an http, https or file address, as the program completes links and
// names a site's icon with it: the lower-case scheme with "://", then everything up to the first
// "/" after it (a port, a query or a "\" stays), or the whole rest when there is none. Any other
// address gives "". A local file address has an empty host: "file:///x" gives "file://".
QString GetServerStr(const QString& url);

// The text up to and including its last "/" or "\"; "" when it holds neither.
QString GetPathStr(const QString& path);

} // namespace AppInit
