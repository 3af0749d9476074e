#include "bookmarks/page/adding/PageLinks.h"

#include "app/AddressChecks.h"
#include "app/UniqSortStrCollection.h"

#include <QSet>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

PageLinks PageLinks::FromScriptAnswer(const QVariant& answer)
{
    PageLinks result;
    const QVariantMap map = answer.toMap();
    if (map.isEmpty()) {
        result.errorDescription = QStringLiteral("The page gave no answer");
        result.errorNumber = QStringLiteral("0");
        return result;
    }
    if (map.contains(QStringLiteral("error"))) {
        result.errorDescription = map.value(QStringLiteral("error")).toString();
        result.errorNumber = map.value(QStringLiteral("name")).toString();
        return result;
    }
    if (map.value(QStringLiteral("denied")).toBool()) {
        result.outcome = Outcome::Denied;
        return result;
    }
    if (!map.value(QStringLiteral("html")).toBool()) {
        result.outcome = Outcome::NotHtml;
        return result;
    }
    result.outcome = Outcome::Links;
    result.location = map.value(QStringLiteral("location")).toString();
    result.origin = map.value(QStringLiteral("origin")).toString();
    result.topOrigin = map.value(QStringLiteral("topOrigin")).toString();
    const QVariantList links = map.value(QStringLiteral("links")).toList();
    for (const QVariant& link : links) {
        const QVariantList pair = link.toList();
        if (pair.size() == 2)
            result.links.append({pair.at(0).toString(), pair.at(1).toString()});
    }
    return result;
}

bool PageLinks::IsBookmarkableAddress(const QString& address)
{
    static const QSet<QString> kSchemes{QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("ftp"), QStringLiteral("file")};
    const QUrl url(address);
    return url.isValid() && kSchemes.contains(url.scheme().toLower());
}

void PageLinks::FillUrlList(UniqSortStrCollection& list) const
{
    list = UniqSortStrCollection();
    const bool fromTheWeb = AppInit::IsReadFromTheWeb(location, {origin, topOrigin});
    QSet<QString> taken;
    for (const auto& [address, text] : links) {
        if (address.isEmpty() || !IsBookmarkableAddress(address) ||
            (fromTheWeb && !AppInit::IsWebLinkAddress(address)))
            continue;
        const QString folded = address.toCaseFolded();
        if (taken.contains(folded))
            continue;
        taken.insert(folded);
        list.Add(address, text.simplified());
    }
}
