#pragma once

#include <QString>

namespace AppInit {

// The text with the user name and password taken out of every "scheme://user:pass@host"
// it holds; the rest is unchanged. For anything that goes into a log line.
QString StripUrlCredentials(const QString& text);

} // namespace AppInit
