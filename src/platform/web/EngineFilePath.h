#pragma once

#include <QString>

class QUrl;

// The file of this computer the engine opens for an address, read as the engine reads it rather
// than as the address is spelled: through "view-source:", with a host naming this computer or none,
// "." and ".." segments (also percent-encoded) folded away before the path's percent-encoded
// bytes are decoded, as the engine does. What stands there is for the caller to look at,
// following links as the engine's open does.
namespace EngineFilePath {

// The absolute path the engine opens for the address; empty when it opens no local file (another
// scheme, a file address with a host of another computer, a path holding a NUL byte).
QString Of(const QUrl& address);

} // namespace EngineFilePath
