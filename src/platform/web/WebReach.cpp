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

bool IsTheProgramsOwn(const QUrl& url)
{
    return url.scheme() == QLatin1String(GeneratedPageScheme::kScheme) || IsBuiltInFile(url);
}

bool IsOutOfTheWebsReach(const QUrl& url)
{
    return IsTheProgramsOwn(url) || url.isLocalFile();
}

bool IsJudgedAsTheWeb(const QUrl& pageAddress)
{
    // A blob: document comes from the origin its address holds; no other address tells where
    // its document came from unless it is the program's or the machine's own.
    if (pageAddress.scheme() == QLatin1String("blob"))
        return IsJudgedAsTheWeb(QUrl(pageAddress.path()));
    return !IsOutOfTheWebsReach(pageAddress);
}

bool MayLeadTo(const QUrl& from, const QUrl& to)
{
    return !(IsJudgedAsTheWeb(from) && IsOutOfTheWebsReach(to));
}

bool MayLeadPageWindowTo(const QUrl& from, const QUrl& to)
{
    return MayLeadTo(from, to) && !IsTheProgramsOwn(to);
}

} // namespace WebReach
