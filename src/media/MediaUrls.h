#pragma once

#include <QString>

// Which addresses are media: pure tests on the text of an address, decided by its ending alone;
// nothing is fetched or opened. Every place that opens an address asks IsWMPUrl first, so that
// media play in a media window rather than in an ordinary browser window.
namespace MediaUrls {

// Whether the address is played in a media window. bNoSound takes video and stream types only;
// bIncludePhoto also takes JPEG and PNG pictures. bIsPhoto (when given) is set to whether the
// ending is a picture's, JPEG, PNG, GIF, BMP or TIF (only when bIncludePhoto is set), also for
// one the test does not take. An address holding "?" is never media.
bool IsWMPUrl(const QString& sUrl, bool bNoSound, bool bIncludePhoto, bool* bIsPhoto = nullptr);
// Whether the media is sound only (its player is a low strip).
bool IsAudioUrl(const QString& sUrl);
// Whether the address is a playlist file (.wpl, .asx); quotes are not removed.
bool IsWPL(const QString& sUrl);
// Whether the address names a QuickTime or RTSP stream.
bool IsQuickTimeUrl(const QString& sUrl);
// An address written between double quotes (as a command line or a shortcut quotes it) without
// them; any other text as it is: a quote inside a file's name belongs to the name.
QString Unquoted(const QString& sUrl);

} // namespace MediaUrls
