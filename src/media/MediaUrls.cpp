#include "media/MediaUrls.h"

#include <QStringList>

namespace {

// The last five characters (all of a shorter text), upper case.
QString mediaTailOf(const QString& text)
{
    return text.right(5).toUpper();
}

// The tail cut to its extension: from a dot at the second character the last four, from one at
// the third the last three; a tail whose first dot stands further back keeps that dot inside and
// matches no list, so one-letter extensions are never media.
QString mediaExtensionOfTail(const QString& tail)
{
    const int dot = tail.indexOf('.');
    if (dot == 1)
        return tail.right(4);
    if (dot == 2)
        return tail.right(3);
    return tail;
}

// The extension of a URL as the media and audio tests read it; empty when the URL holds a "?"
// or its tail no dot.
QString mediaExtensionOf(const QString& sUrl)
{
    QString unquoted = sUrl;
    unquoted.remove('"');
    QString tail = mediaTailOf(unquoted);
    if (tail.startsWith('.'))
        tail = '.' + tail.remove('.');
    if (sUrl.contains('?') || !tail.contains('.'))
        return {};
    return mediaExtensionOfTail(tail);
}

bool isOneOf(const QString& extension, const QStringList& list)
{
    return !extension.isEmpty() && list.contains(extension);
}

} // namespace

namespace MediaUrls {

bool IsWMPUrl(const QString& sUrl, bool bNoSound, bool bIncludePhoto, bool* bIsPhoto)
{
    if (bIsPhoto)
        *bIsPhoto = false;
    const QString extension = mediaExtensionOf(sUrl);
    static const QStringList videoOnly = {".AVI", ".MPG", ".MPEG", ".WMV", ".ASF", ".ASX"};
    static const QStringList anyMedia = {".WPL",  ".AVI",  ".WMV", ".WMA", ".MPG",  ".MPEG", ".WAV",
                                         ".MP3",  ".ASF",  ".ASX", ".MID", ".MIDI", ".MP2",  ".AIF",
                                         ".AIFC", ".AIFF", ".AU",  ".SND", ".RMI"};
    const bool media = isOneOf(extension, bNoSound ? videoOnly : anyMedia);
    if (!bIncludePhoto)
        return media;
    static const QStringList playedPictures = {".JPG", ".JPEG", ".PNG"};
    static const QStringList shownPictures = {".GIF", ".BMP", ".TIF"};
    const bool played = isOneOf(extension, playedPictures);
    if (bIsPhoto)
        *bIsPhoto = played || isOneOf(extension, shownPictures);
    return media || played;
}

bool IsAudioUrl(const QString& sUrl)
{
    static const QStringList audio = {".WAV", ".MP3", ".WMA", ".AIF",  ".AIFC", ".AIFF",
                                      ".AU",  ".SND", ".MID", ".MIDI", ".RMI"};
    return isOneOf(mediaExtensionOf(sUrl), audio);
}

bool IsWPL(const QString& sUrl)
{
    const QString tail = sUrl.right(4).toUpper();
    return tail == QLatin1String(".WPL") || tail == QLatin1String(".ASX");
}

bool IsQuickTimeUrl(const QString& sUrl)
{
    const QString tail = mediaTailOf(sUrl);
    if (!tail.contains('.'))
        return false;
    static const QStringList quickTime = {".RTS", ".RTSP", ".SDP", ".QT", ".MOV"};
    return quickTime.contains(mediaExtensionOfTail(tail));
}

QString Unquoted(const QString& sUrl)
{
    if (sUrl.size() >= 2 && sUrl.startsWith('"') && sUrl.endsWith('"'))
        return sUrl.mid(1, sUrl.size() - 2);
    return sUrl;
}

} // namespace MediaUrls
