#include "EngineFilePath.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QHostAddress>
#include <QUrl>

namespace {

// The scheme whose page shows the address after it, the engine's page source.
const QString kViewSource = QStringLiteral("view-source");

// A path segment the engine reads as "." or "..", also with its dots percent-encoded.
int dotsIn(const QByteArray& segment)
{
    const QByteArray read = segment.toLower().replace("%2e", ".");
    if (read == ".")
        return 1;
    if (read == "..")
        return 2;
    return 0;
}

// The path with its "." and ".." segments folded away, as the engine folds them before it opens
// the file: never above the root, a folder's trailing "/" kept.
QByteArray withoutDotSegments(const QByteArray& encodedPath)
{
    QByteArrayList kept;
    // The engine roots a path written without its first "/" ("file:x" opens "/x").
    const QByteArrayList segments =
        (encodedPath.startsWith('/') ? encodedPath : '/' + encodedPath).split('/');
    for (qsizetype i = 1; i < segments.size(); ++i) {
        const int dots = dotsIn(segments.at(i));
        const bool last = i == segments.size() - 1;
        if (dots == 2 && !kept.isEmpty())
            kept.removeLast();
        if (dots == 0)
            kept << segments.at(i);
        else if (last)
            kept << QByteArray();
    }
    return '/' + kept.join('/');
}

// A host the engine takes a file address for a file of this computer by, as it names this
// computer: none, "localhost" and its subdomains (a last "." too), a loopback address of IPv4
// (however written: the address parser writes it out) and "::1". Any other host opens nothing.
bool namesThisComputer(QString host)
{
    if (host.isEmpty())
        return true;
    if (host.endsWith(u'.'))
        host.chop(1);
    if (host == u"localhost" || host.endsWith(u".localhost"))
        return true;
    const QHostAddress address(host);
    return (address.protocol() == QAbstractSocket::IPv4Protocol && address.isLoopback()) ||
           address == QHostAddress(QHostAddress::LocalHostIPv6);
}

} // namespace

QString EngineFilePath::Of(const QUrl& address)
{
    QUrl read = address;
    // The page source shows the address after the scheme, which the engine loads as its own.
    while (read.scheme() == kViewSource)
        read = QUrl(read.toString(QUrl::FullyEncoded).mid(kViewSource.size() + 1));
    if (read.scheme() != u"file" || !namesThisComputer(read.host()))
        return {};
    const QByteArray path =
        QByteArray::fromPercentEncoding(withoutDotSegments(read.path(QUrl::FullyEncoded).toLatin1()));
    if (path.contains('\0'))
        return {};
    return QFile::decodeName(path);
}
