#include "WebReach.h"

#include "GeneratedPageScheme.h"

#include <QUrl>

namespace WebReach {

bool IsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool IsBuiltInFile(const QUrl& url)
{
    return url.scheme() == QLatin1String("qrc");
}

bool IsOutOfTheWebsReach(const QUrl& url)
{
    return url.scheme() == QLatin1String(GeneratedPageScheme::kScheme) || IsBuiltInFile(url) ||
           url.isLocalFile();
}

bool MayLeadTo(const QUrl& from, const QUrl& to)
{
    return !(IsWebAddress(from) && IsOutOfTheWebsReach(to));
}

} // namespace WebReach
