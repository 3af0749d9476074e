#include "media/MediaPlaylist.h"

#include "app/AddressChecks.h"
#include "app/ShellHelpers.h"
#include "media/MediaUrls.h"
#include "platform/RegularFile.h"
#include "platform/TypedAddress.h"
#include "platform/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <pugixml.hpp>

namespace {

// Playlists are small; a larger file is no playlist the page would play.
constexpr qint64 kPlaylistMaxBytes = 4 * 1024 * 1024;

// An entry as the address box reads it: one with a scheme of its own as written (a file: address
// as its path), one that names a host and its port ("127.0.0.1:8080/x.mp3", read as a web
// address) as written, for the player to read so; any other is a path, made absolute against the
// playlist's folder, so a bare name is the file of that name beside the playlist.
QString playlistEntryUrl(const QString& written, const QDir& folder)
{
    const QString entry = written.trimmed();
    if (entry.isEmpty())
        return {};
    const QUrl url(entry);
    if (url.isValid() && url.scheme().size() > 1)
        return url.isLocalFile() ? url.toLocalFile() : entry;
    if (!QDir::isAbsolutePath(entry) && TypedAddress::Read(entry).port() >= 0)
        return entry;
    return QDir::cleanPath(folder.absoluteFilePath(entry));
}

// Takes the entry as written into the playlist; false when it takes none. A script address is
// judged as written, before any reading could make a path of it ("java%73cript:x"), and left out
// (so a stream list's next reference for the entry is tried).
bool appendEntry(MediaPlaylist& playlist, const QString& written, const QDir& folder, const QString& title)
{
    if (AppInit::IsScriptAddress(written.trimmed())) {
        playlist.refused << written.trimmed();
        return false;
    }
    const QString url = playlistEntryUrl(written, folder);
    if (url.isEmpty())
        return false;
    playlist.entries.append({url, title});
    return true;
}

bool playlistNameIs(const pugi::xml_node& node, const char* name)
{
    return XmlDocument::characters(node.name()).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QString playlistAttribute(const pugi::xml_node& node, const char* name)
{
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        if (XmlDocument::characters(attribute.name()).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return XmlDocument::characters(attribute.value());
    }
    return {};
}

QString playlistChildText(const pugi::xml_node& node, const char* name)
{
    for (const pugi::xml_node& child : node.children()) {
        if (playlistNameIs(child, name))
            return XmlDocument::characters(child.text().get()).trimmed();
    }
    return {};
}

void readXmlPlaylist(const QByteArray& bytes, const QDir& folder, MediaPlaylist& playlist)
{
    pugi::xml_document document;
    if (const XmlParseError error = XmlDocument::loadInto(document, bytes, pugi::parse_default);
        !error.isEmpty()) {
        playlist.damage = error.line > 0 ? QStringLiteral("%1 (line %2, column %3)")
                                               .arg(error.reason)
                                               .arg(error.line)
                                               .arg(error.column)
                                         : error.reason;
        return;
    }
    const pugi::xml_node root = document.document_element();
    if (playlistNameIs(root, "smil")) {
        for (const pugi::xml_node& child : root.children()) {
            if (playlistNameIs(child, "head"))
                playlist.title = playlistChildText(child, "title");
        }
        for (const pugi::xpath_node& found : document.select_nodes("//media[@src]"))
            appendEntry(playlist, XmlDocument::characters(found.node().attribute("src").value()), folder, {});
        return;
    }
    if (!playlistNameIs(root, "asx")) {
        playlist.damage =
            QStringLiteral("its document \"%1\" is no playlist").arg(XmlDocument::characters(root.name()));
        return;
    }
    playlist.title = playlistChildText(root, "title");
    for (const pugi::xml_node& entry : root.children()) {
        if (!playlistNameIs(entry, "entry"))
            continue;
        for (const pugi::xml_node& ref : entry.children()) {
            if (!playlistNameIs(ref, "ref"))
                continue;
            if (appendEntry(playlist, playlistAttribute(ref, "href"), folder,
                            playlistChildText(entry, "title")))
                break;
        }
    }
}

void readLinePlaylist(const QByteArray& bytes, const QDir& folder, MediaPlaylist& playlist)
{
    const QStringList lines = QString::fromUtf8(bytes).split('\n');
    for (const QString& line : lines) {
        const QString text = line.trimmed();
        if (text.isEmpty() || text.startsWith('#'))
            continue;
        appendEntry(playlist, text, folder, {});
    }
}

} // namespace

bool MediaPlaylist::IsPlaylistUrl(const QString& url)
{
    QString text = url;
    text.remove('"');
    const QString tail = text.right(4).toUpper();
    return tail == QLatin1String(".WPL") || tail == QLatin1String(".ASX") || tail == QLatin1String(".M3U");
}

MediaPlaylist MediaPlaylist::Read(const QString& url)
{
    MediaPlaylist playlist;
    const QString path = LocalPath(url);
    if (path.isEmpty())
        return playlist;
    const RegularFile::Contents file = RegularFile::Read(path, kPlaylistMaxBytes);
    if (!file.read()) {
        // A link that leads nowhere, a pipe or a device is told as a damaged playlist is, by
        // what stands there.
        if (const std::optional<AppInit::UnreachableLink> link = AppInit::LinkOutOfReach(path))
            playlist.damage = link->Reason();
        else if (!file.missing())
            playlist.damage = file.why();
        playlist.unreadable = !playlist.damage.isEmpty();
        return playlist;
    }
    const QByteArray& bytes = file.bytes;
    const QDir folder = QFileInfo(path).absoluteDir();
    if (path.endsWith(QLatin1String(".m3u"), Qt::CaseInsensitive))
        readLinePlaylist(bytes, folder, playlist);
    else
        readXmlPlaylist(bytes, folder, playlist);
    return playlist;
}

QString MediaPlaylist::NotOpenedText(const QString& url) const
{
    if (damage.isEmpty())
        return {};
    const QString path = LocalPath(url);
    return QStringLiteral("Not opened: the playlist \"%1\" cannot be read: %2.")
        .arg(QDir::toNativeSeparators(path.isEmpty() ? url : path), damage);
}

QString MediaPlaylist::LocalPath(const QString& url)
{
    const QString text = MediaUrls::Unquoted(url);
    if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(text).toLocalFile();
    return QDir::isAbsolutePath(text) ? text : QString();
}
