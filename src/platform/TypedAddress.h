#pragma once

#include <QString>
#include <QUrl>

namespace TypedAddress {

// An address as a window's address box reads a typed one: one with a scheme as written, an
// absolute path as its file, anything else as a web address ("www.example.com/feed.xml",
// "127.0.0.1:8080/song.mp3", "localhost:8080/song.wav", "sub/feed.xml" are http addresses: a
// name before a port is a host, not a scheme). Never a path of the working folder: which file
// opens must not depend on the folder the program was started in. What names nothing so ("./x",
// "~/x": no shell stands between the user and the program to read "~") gives an empty, invalid
// address. Every reader that may be handed an address without a scheme (a window's page, a feed
// or library document, a media page's player) reads it so.
QUrl Read(const QString& address);

// Whether Read takes the address's own scheme, so that its text may be handed on as written:
// "http://h/a", "file:///a" do; "/a", "h/a" and "localhost:8080/a" (a host and its port) do not.
bool KeepsItsScheme(const QString& address);

// The address as a message shows it: on one line and not without end.
QString Shown(const QString& address);

// Why nothing opens for an address Read gives no address for, in the words every window says it
// with (the page's status bar, the feed's page, the media window's player); "" for any other.
QString NothingOpensReason(const QString& address);

} // namespace TypedAddress
