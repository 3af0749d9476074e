#include "app/BrowserClassifiers.h"

#include "app/AddressChecks.h"
#include "app/ShellHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace BrowserClassifiers {

QString TrimChars(const QString& text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.mid(1, text.size() - 2);
    return text;
}

bool IsAboutAddress(const QString& url)
{
    return url.left(6).toUpper() == QLatin1String("ABOUT:");
}

QString LocalPathOf(const QString& url)
{
    if (url.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        const QUrl parsed(url);
        return parsed.isLocalFile() ? parsed.toLocalFile() : QString();
    }
    return url.startsWith('/') ? url : QString();
}

bool IsShortcutFile(const QString& url)
{
    const QString path = LocalPathOf(url);
    return path.endsWith(QStringLiteral(".url"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".lnk"), Qt::CaseInsensitive);
}

bool IsLayoutTemplateFile(const QString& url)
{
    return LocalPathOf(url).endsWith(QStringLiteral(".vtlt"), Qt::CaseInsensitive);
}

QString RewriteDroppedFtpLink(const QString& link, Qt::CaseSensitivity scheme)
{
    if (link.startsWith(QStringLiteral("ftp:/"), scheme) && !link.endsWith('/'))
        return QStringLiteral("http:/") + link.mid(5);
    return link;
}

QString MozUrlText(const QMimeData& data)
{
    const QByteArray raw = data.data(QStringLiteral("text/x-moz-url"));
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
}

QString LinkAddressOf(const QString& text)
{
    qsizetype end = text.size();
    for (const QChar stop : {QChar(0), QChar('\n'), QChar('\r')}) {
        const qsizetype at = text.indexOf(stop);
        if (at >= 0 && at < end)
            end = at;
    }
    return text.left(end);
}

bool HasOwnText(const QMimeData& data)
{
    const QStringList formats = data.formats();
    return std::any_of(formats.begin(), formats.end(),
                       [](const QString& format) { return format.startsWith(QStringLiteral("text/plain")); });
}

QString ResolveShortcutTarget(const QString& shortcutPath)
{
    constexpr int kMaxHops = 8;
    QSet<QString> seen;
    QString current = shortcutPath;
    for (int hop = 0; hop < kMaxHops; ++hop) {
        const QString path = QFileInfo(LocalPathOf(current)).absoluteFilePath();
        if (path.isEmpty() || seen.contains(path))
            return {};
        seen.insert(path);
        const QString target =
            AppInit::ReadIniValue(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), path)
                .value_or(QString());
        if (target.isEmpty())
            return {};
        if (!IsShortcutFile(target))
            return target;
        current = target;
    }
    return {};
}

} // namespace BrowserClassifiers
