#include "pagetools/PageSourceRules.h"

#include "app/AddressChecks.h"
#include "app/UrlHelpers.h"

namespace {

const QString kTmpFileName = QStringLiteral("tmpfile");

bool isFileNameCharacter(QChar c)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    return c.category() != QChar::Other_Control && !forbidden.contains(c);
}

} // namespace

QString PageSourceRules::GetUrlName(const QString& url)
{
    QString rest = url;
    if (rest.endsWith('/') || rest.endsWith('\\'))
        rest.chop(1);
    if (const qsizetype query = rest.indexOf('?'); query >= 0)
        rest.truncate(query);
    const qsizetype separator = std::max(rest.lastIndexOf('/'), rest.lastIndexOf('\\'));
    QString name = rest.mid(separator + 1);
    for (QChar& c : name)
        if (!isFileNameCharacter(c))
            c = '_';
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return kTmpFileName;
    return name;
}

QString PageSourceRules::SourceAddress(const QString& locationUrl, bool frameFocused, const QString& frameSrc)
{
    QString address = locationUrl;
    if (frameFocused) {
        address = frameSrc;
        if (address.startsWith('/'))
            address = AppInit::GetServerStr(locationUrl) + address;
    }
    if (address.isEmpty())
        return {};
    const QString lower = address.toLower();
    for (const char* scheme : {"http://", "https://", "file://"})
        if (lower.startsWith(QLatin1String(scheme)))
            return address;
    if (address.startsWith('/'))
        address.remove(0, 1);
    return locationUrl.left(locationUrl.lastIndexOf('/') + 1) + address;
}

QString PageSourceRules::PageSourceAddress(const QString& locationUrl, bool frameFocused,
                                           const QString& frameSrc, const QString& base,
                                           const QString& origin)
{
    if (!AppInit::IsReadFromTheWeb(locationUrl, {origin}) && !AppInit::IsWebDocumentAddress(base))
        return SourceAddress(locationUrl, frameFocused, frameSrc);
    if (frameFocused && frameSrc.isEmpty())
        return {};
    return AppInit::ResolvedWebLink(frameFocused ? frameSrc : locationUrl,
                                    base.isEmpty() ? locationUrl : base);
}
