#pragma once

#include <QString>
#include <QtGlobal>

// The page a media window shows: a small HTML document written for one window, holding the
// player for one address. The page itself runs no script: the player object (resources/media/
// player.js) is put in by the window, in the program's own script world, and reads what to play
// from the page's data block, so nothing of the address is ever read as script or markup.
//
// Its names are read back by the window and the player: "Player<handle>" (the player element:
// <audio>, <video>, <img>, or the line saying why nothing plays), "mybody" (the body),
// "Resizer", the hidden fields "Status", "LastStatus", "FullscreenSrc", "Title" (the title, the
// address) and "PlayerData<handle>" (the data block).
namespace MediaHostPage {

// What the player's element loads for the address: one with a scheme of its own as written, any
// other as a typed address reads ("/a.mp3" a file, "localhost:8080/song.wav" a web address),
// never against the folder the page lies in (TypedAddress).
QString SourceOf(const QString& url);

// Why there is nothing to play at the address: it names nothing as a typed one is read
// ("~/a.wav"), or it names a file of this machine that is not there; "" for any other.
QString NotThereReason(const QString& url);

// What plays the address: the kind of its player element.
enum class PlayerKind
{
    Audio,
    Video,
    Picture,
    Playlist,
    CannotPlay
};
PlayerKind KindOf(const QString& url);

// The page for the address (without double quotes) and the window's handle; bNoPlay keeps the
// player from starting by itself; iconFile is the page's icon. A playlist's entries are
// read now (local playlist files only) and written into the data block. The lines are joined
// by CR LF with no line end after the last, so the same arguments always give the same text.
QString CreateWMPObjectStr(const QString& sUrl, qint64 frmId, bool bNoPlay, const QString& iconFile);

// The sentence that stands in the page instead of a player, or that the player shows when it
// finds nothing to play at the page's address: NotThereReason, else that the engine cannot play
// the format.
QString NotPlayedText(const QString& url);

} // namespace MediaHostPage
