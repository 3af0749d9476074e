/*
 * Reads an address as the user typed it, through Qt's guess at its meaning, and words the message
 * for one that cannot be read.
 */
#include "platform/TypedAddress.h"

namespace TypedAddress {

QUrl Read(const QString& address)
{
    // Without a working folder the toolkit never looks for a file of that name.
    return QUrl::fromUserInput(address);
}

bool KeepsItsScheme(const QString& address)
{
    const QUrl read = Read(address);
    return read.isValid() && !read.scheme().isEmpty() &&
           address.trimmed().startsWith(read.scheme() + u':', Qt::CaseInsensitive);
}

QString Shown(const QString& address)
{
    constexpr qsizetype kShownCharacters = 100;
    const QString oneLine = address.simplified();
    // A text of 101 characters becomes its first 100 and three dots.
    return oneLine.size() > kShownCharacters ? oneLine.left(kShownCharacters) + QStringLiteral("...")
                                             : oneLine;
}

QString NothingOpensReason(const QString& address)
{
    if (address.trimmed().isEmpty() || Read(address).isValid())
        return {};
    return QStringLiteral("Not opened: \"%1\" names neither a file nor a web address (a file is named by "
                          "its full path, from \"/\").")
        .arg(Shown(address));
}

} // namespace TypedAddress
