#include "BuiltInFilesGuard.h"

namespace {

constexpr QLatin1StringView kBuiltInScheme("qrc");

} // namespace

void BuiltInFilesGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (info.requestUrl().scheme().compare(kBuiltInScheme, Qt::CaseInsensitive) != 0)
        return;
    // The program's own loads have no initiator; a page, also one without an origin of its own,
    // has one.
    const QUrl initiator = info.initiator();
    if (!initiator.isEmpty() && initiator.scheme().compare(kBuiltInScheme, Qt::CaseInsensitive) != 0)
        info.block(true);
}
