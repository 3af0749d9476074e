#include "media/MediaHostPage.h"

#include "media/MediaPlaylist.h"
#include "media/MediaProbe.h"
#include "media/MediaUrls.h"
#include "platform/HtmlText.h"
#include "platform/RegularFile.h"
#include "platform/TypedAddress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

namespace {

// The upper-case extension of the address's last path segment, its query and fragment left out.
QString hostPageExtensionOf(const QString& url)
{
    QString path = url.section('?', 0, 0).section('#', 0, 0);
    path = path.mid(path.lastIndexOf('/') + 1);
    path = path.mid(path.lastIndexOf('\\') + 1);
    const int dot = path.lastIndexOf('.');
    return dot < 0 ? QString() : path.mid(dot + 1).toUpper();
}

QString hostPageKindName(MediaHostPage::PlayerKind kind)
{
    switch (kind) {
    case MediaHostPage::PlayerKind::Audio:
        return QStringLiteral("audio");
    case MediaHostPage::PlayerKind::Video:
        return QStringLiteral("video");
    case MediaHostPage::PlayerKind::Picture:
        return QStringLiteral("picture");
    case MediaHostPage::PlayerKind::Playlist:
        return QStringLiteral("playlist");
    case MediaHostPage::PlayerKind::CannotPlay:
        break;
    }
    return QStringLiteral("none");
}

// JSON inside a script element: "<", ">" and "&" only ever stand inside strings, where their
// escapes mean the same, and so no text can end the element.
QString hostPageDataText(const QJsonObject& data)
{
    QString json = QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
    json.replace('<', QLatin1String("\\u003c"));
    json.replace('>', QLatin1String("\\u003e"));
    json.replace('&', QLatin1String("\\u0026"));
    json.replace(QChar(0x2028), QLatin1String("\\u2028"));
    json.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return json;
}

QJsonObject hostPageEntry(const QString& url, const QString& title)
{
    return QJsonObject{{"url", MediaHostPage::SourceOf(url)},
                       {"address", url},
                       {"title", title},
                       {"kind", hostPageKindName(MediaHostPage::KindOf(url))}};
}

// A local media file's own title (its tag, else its name), which captions its window; "" for
// an address on the network or a file that holds no media.
QString hostPageMediaTitle(const QString& url)
{
    const QString path = MediaPlaylist::LocalPath(url);
    if (path.isEmpty())
        return {};
    const std::optional<MediaLibraryRow> row = MediaProbe::Probe(path);
    return row ? row->item.name : QString();
}

// The player element's line.
QString hostPagePlayerLine(MediaHostPage::PlayerKind kind, const QString& url, const QString& id,
                           bool bNoPlay)
{
    const QString source = HtmlText::EscapeAttribute(MediaHostPage::SourceOf(url));
    const QString autoplay = bNoPlay ? QString() : QStringLiteral(" autoplay");
    switch (kind) {
    case MediaHostPage::PlayerKind::Audio:
        return "<audio ID='" + id + "' style='width: 100%; height: 64px' src='" + source + "' controls" +
               autoplay + "></audio>";
    case MediaHostPage::PlayerKind::Video:
        return "<video ID='" + id + "' style='width: 100%; height: 100%; object-fit: contain' src='" +
               source + "' controls" + autoplay + "></video>";
    case MediaHostPage::PlayerKind::Picture:
        return "<img ID='" + id + "' style='max-width: 100%; max-height: 100%' src='" + source + "' alt=''>";
    case MediaHostPage::PlayerKind::Playlist:
        // The entries play in turn in the one element; a picture among them shows in its own.
        return "<video ID='" + id +
               "' style='width: 100%; height: 100%; object-fit: contain' controls></video>" + "<img ID='" +
               id + "Picture' style='max-width: 100%; max-height: 100%; display: none' alt=''>";
    case MediaHostPage::PlayerKind::CannotPlay:
        break;
    }
    return "<p ID='" + id + "' style='color: #ffffff; font-family: sans-serif'>" +
           HtmlText::EscapeText(MediaHostPage::NotPlayedText(url)) + "</p>";
}

} // namespace

namespace MediaHostPage {

QString SourceOf(const QString& url)
{
    return TypedAddress::KeepsItsScheme(url) ? url : TypedAddress::Read(url).toString(QUrl::FullyEncoded);
}

PlayerKind KindOf(const QString& url)
{
    // An address that names nothing has no player to wait for.
    if (!TypedAddress::NothingOpensReason(url).isEmpty())
        return PlayerKind::CannotPlay;
    if (MediaPlaylist::IsPlaylistUrl(url))
        return PlayerKind::Playlist;
    const QString extension = hostPageExtensionOf(url);
    static const QStringList pictures = {"JPG", "JPEG", "PNG", "GIF", "BMP"};
    if (pictures.contains(extension))
        return PlayerKind::Picture;
    // The engine plays none of these; pretending would leave a player that never starts.
    static const QStringList cannotPlay = {"WMA",  "WMV", "ASF", "AVI", "MPG", "MPEG", "MP2",  "MID",
                                           "MIDI", "RMI", "AU",  "SND", "AIF", "AIFC", "AIFF", "TIF"};
    if (cannotPlay.contains(extension))
        return PlayerKind::CannotPlay;
    return MediaUrls::IsAudioUrl(url) ? PlayerKind::Audio : PlayerKind::Video;
}

QString NotThereReason(const QString& url)
{
    if (QString unread = TypedAddress::NothingOpensReason(url); !unread.isEmpty())
        return unread;
    const QString path = MediaPlaylist::LocalPath(url);
    if (!path.isEmpty() && RegularFile::KindAt(path) == RegularFile::Kind::Nothing)
        return QStringLiteral("Not played: the file is not there: ") + path;
    return {};
}

QString NotPlayedText(const QString& url)
{
    const QString notThere = NotThereReason(url);
    return notThere.isEmpty() ? QStringLiteral("This format cannot be played: ") + url : notThere;
}

QString CreateWMPObjectStr(const QString& sUrl, qint64 frmId, bool bNoPlay, const QString& iconFile)
{
    const QString handle = QString::number(frmId);
    const QString playerId = "Player" + handle;
    const PlayerKind kind = KindOf(sUrl);

    QJsonObject data{{"url", SourceOf(sUrl)},
                     {"address", sUrl},
                     {"kind", hostPageKindName(kind)},
                     {"autoStart", !bNoPlay},
                     {"volume", 50}};
    // A file that is not there gets its player, which says so when it finds nothing to play,
    // rather than that it cannot play the format.
    if (kind == PlayerKind::CannotPlay || !NotThereReason(sUrl).isEmpty())
        data.insert("notPlayed", NotPlayedText(sUrl));
    if (kind == PlayerKind::Playlist) {
        const MediaPlaylist playlist = MediaPlaylist::Read(sUrl);
        QJsonArray entries;
        for (const MediaPlaylist::Entry& entry : playlist.entries)
            entries.append(hostPageEntry(entry.url, entry.title));
        data.insert("title", playlist.title);
        data.insert("entries", entries);
        // A playlist that cannot be read is said as one, not as a format that cannot be played.
        if (const QString unread = playlist.NotOpenedText(sUrl); !unread.isEmpty())
            data.insert("notPlayed", unread);
    } else if (const QString title = hostPageMediaTitle(sUrl); !title.isEmpty()) {
        data.insert("title", title);
    }

    const QString icon = QUrl::fromLocalFile(iconFile).toString(QUrl::FullyEncoded);
    const QStringList lines = {
        "<!DOCTYPE html>",
        "<HTML><HEAD><meta charset='utf-8'><TITLE ID='Title'>" + HtmlText::EscapeText(sUrl) + "</TITLE>" +
            "<link rel='icon' href='" + HtmlText::EscapeAttribute(icon) + "'>",
        "<STYLE>html, body { height: 100%; overflow: hidden } body { border: 0 none; margin: 0px; "
        "background-color: #000000 } table { width: 100%; height: 100%; border-collapse: collapse }</STYLE>",
        "</HEAD>",
        "<BODY ID='mybody'>",
        "<table border=0 cellspacing=0 cellpadding=0>",
        "<tr><td align=center valign=middle>",
        hostPagePlayerLine(kind, sUrl, playerId, bNoPlay),
        "<input ID='Status' VALUE='' TYPE='hidden'><input ID='LastStatus' VALUE='' TYPE='hidden'>"
        "<input ID='FullscreenSrc' VALUE='' TYPE='hidden'><a ID='Resizer'></a></td></tr></table>",
        "<script type='application/json' ID='PlayerData" + handle + "'>" + hostPageDataText(data) +
            "</script>",
        "</BODY>",
        "</HTML>",
    };
    return lines.join(QLatin1String("\r\n"));
}

} // namespace MediaHostPage
