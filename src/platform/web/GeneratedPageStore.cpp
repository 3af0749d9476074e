/*
 * Holds two tables for the life of the program: page bytes by random token, and folder paths by
 * host name. Put builds an address from a fresh token, and Find and Remove take the token back out
 * of that address. FolderFile looks up the host instead and checks the disk at each request, so
 * files added to a folder later are found too.
 */
#include "GeneratedPageStore.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

namespace {

QHash<QString, QByteArray>& writtenPages()
{
    static QHash<QString, QByteArray> pages;
    return pages;
}

QHash<QString, QString>& servedFolders()
{
    static QHash<QString, QString> folders;
    return folders;
}

// The token that names a written page: 128 random bits, so another page of the scheme cannot
// guess the address of a page it was not given.
QString newPageToken()
{
    quint64 bits[2];
    QRandomGenerator::system()->fillRange(bits);
    // Each half is padded to 16 hex digits, so a token has 32 characters and a half of 1 reads as
    // fifteen zeros and a 1.
    return QString::number(bits[0], 16).rightJustified(16, '0') +
           QString::number(bits[1], 16).rightJustified(16, '0');
}

// Drops the leading "/" that Put placed before the token.
QString writtenPageToken(const QUrl& address)
{
    return address.path(QUrl::FullyDecoded).mid(1);
}

} // namespace

bool GeneratedPageStore::IsWrittenPage(const QUrl& address)
{
    return address.scheme() == QLatin1String("vantrel") && address.host() == QLatin1String(kWrittenHost);
}

QUrl GeneratedPageStore::Put(const QByteArray& html)
{
    QString token;
    // Drawn again while the token is taken, so a new page never replaces a stored one.
    do
        token = newPageToken();
    while (writtenPages().contains(token));
    writtenPages().insert(token, html);
    QUrl address;
    address.setScheme(QStringLiteral("vantrel"));
    address.setHost(QLatin1String(kWrittenHost));
    address.setPath('/' + token);
    return address;
}

void GeneratedPageStore::Remove(const QUrl& address)
{
    if (IsWrittenPage(address))
        writtenPages().remove(writtenPageToken(address));
}

std::optional<QByteArray> GeneratedPageStore::Find(const QUrl& address)
{
    if (!IsWrittenPage(address))
        return std::nullopt;
    const auto found = writtenPages().constFind(writtenPageToken(address));
    if (found == writtenPages().constEnd())
        return std::nullopt;
    return *found;
}

void GeneratedPageStore::ServeFolder(const QString& host, const QString& folder)
{
    // QUrl gives hosts in lower case, so a key with capitals would never match in FolderFile.
    servedFolders().insert(host.toLower(), folder);
}

QString GeneratedPageStore::FolderFile(const QUrl& address)
{
    if (address.scheme() != QLatin1String("vantrel"))
        return {};
    const auto folder = servedFolders().constFind(address.host());
    if (folder == servedFolders().constEnd())
        return {};
    const QString path = address.path(QUrl::FullyDecoded);
    const QString name = path.mid(1);
    // The path is checked after decoding, so "/a%2Fb" becomes "a/b" and is refused like a plain
    // subfolder path.
    if (!path.startsWith('/') || name.isEmpty() || name.contains('/') || name.contains('\\') ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    const QFileInfo file(QDir(*folder).filePath(name));
    return file.isFile() ? file.absoluteFilePath() : QString();
}
