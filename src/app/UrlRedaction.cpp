#include "app/UrlRedaction.h"

#include <QRegularExpression>

namespace AppInit {

QString StripUrlCredentials(const QString& text)
{
    static const QRegularExpression userInfo(QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*://)[^/?#\s@]*@)"));
    QString out = text;
    return out.replace(userInfo, QStringLiteral("\\1"));
}

} // namespace AppInit
