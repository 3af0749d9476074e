#include "app/AddressChecks.h"

#include "app/TextHelpers.h"

#include <QDir>

namespace {

bool isDroppedAtTheEnds(QChar c)
{
    return c.unicode() <= u' ' || c.isSpace();
}

bool isSchemeLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isSchemeCharacter(char16_t c)
{
    return isSchemeLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

// The address as it is shown in a message: on one line and not without end.
QString shownAddress(const QString& url)
{
    constexpr qsizetype kShownCharacters = 100;
    const QString oneLine = url.simplified();
    return oneLine.size() > kShownCharacters ? oneLine.left(kShownCharacters) + QStringLiteral("...")
                                             : oneLine;
}

} // namespace

namespace AppInit {

QString AddressScheme(QStringView address)
{
    qsizetype begin = 0;
    while (begin < address.size() && isDroppedAtTheEnds(address.at(begin)))
        ++begin;
    QString scheme;
    for (qsizetype i = begin; i < address.size(); ++i) {
        const char16_t c = address.at(i).unicode();
        if (c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c == u':')
            return scheme;
        const bool fits = scheme.isEmpty() ? isSchemeLetter(c) : isSchemeCharacter(c);
        if (!fits)
            return {};
        scheme += (c >= u'A' && c <= u'Z') ? QChar(c + (u'a' - u'A')) : QChar(c);
    }
    return {}; // no ":": a path or a relative address
}

bool IsRefusedWindowAddress(const QString& url)
{
    const QString scheme = AddressScheme(url);
    return scheme == u"javascript" || scheme == u"vbscript" || scheme == u"data" ||
           IsShellNamespacePath(url.trimmed());
}

bool IsLocalFileAddress(const QString& url)
{
    const QString scheme = AddressScheme(url);
    return scheme == u"file" || (scheme.isEmpty() && QDir::isAbsolutePath(url.trimmed()));
}

QString RefusedAddressReason(const QString& url, bool localFilesRefused)
{
    if (IsShellNamespacePath(url.trimmed()))
        return QStringLiteral("Not opened: the address names a shell item: ") + shownAddress(url);
    if (IsRefusedWindowAddress(url))
        return QStringLiteral("Not opened: the address could run a script: ") + shownAddress(url);
    if (localFilesRefused && IsLocalFileAddress(url))
        return QStringLiteral("Not opened: a link read from the web may not open a local file: ") +
               shownAddress(url);
    return {};
}

} // namespace AppInit
