#include "app/UrlHelpers.h"

namespace AppInit {

QString GetServerStr(const QString& url)
{
    for (const QLatin1String prefix :
         {QLatin1String("http://"), QLatin1String("https://"), QLatin1String("file://")}) {
        if (!url.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString rest = url.mid(prefix.size());
        return prefix + rest.left(rest.indexOf(u'/'));
    }
    return {};
}

QString GetPathStr(const QString& path)
{
    const qsizetype last = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.left(last + 1);
}

} // namespace AppInit
