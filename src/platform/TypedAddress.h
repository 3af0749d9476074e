#pragma once

#include <QString>
#include <QUrl>

namespace TypedAddress {

// An address as a window's address box reads a typed one: one with a scheme as written, an
// absolute path as its file, anything else as a web address ("www.example.com/feed.xml",
// "127.0.0.1:8080/song.mp3", "sub/feed.xml" are http addresses). Never a path of the working
// folder: which file opens must not depend on the folder the program was started in. What names
// nothing so ("./x", "~/x") gives an empty, invalid address. Every reader that may be handed an
// address without a scheme (a window's page, a feed or library document, a media page's player)
// reads it so.
QUrl Read(const QString& address);

} // namespace TypedAddress
