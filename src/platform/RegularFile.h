#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cerrno>

// The one way the program reads a file it keeps or is given to read (a store's file, a session
// file, a layout, a playlist): only a regular file, once every link is followed, and only up to
// the size its reader can hold. Whatever else stands at the path (a folder, a named pipe, a
// device, a socket) is looked at, never opened: a pipe with no writer would hold the program
// until one comes, a device would feed it without end. The file is opened without blocking as
// well, so that a pipe put in its place between the look and the open cannot hold it either.
namespace RegularFile {

// What stands at a path once every link is followed.
enum class Kind
{
    Nothing, // the look-up failed: nothing there, a link that leads nowhere, a folder closed
    File,
    Folder,
    Pipe,
    Device,
    Socket,
};

// The largest file a store reads unless it names its own bound.
inline constexpr qint64 kLargestStoreFile = qint64(256) * 1024 * 1024;

struct Contents
{
    Kind kind = Kind::Nothing;
    // The system's error of the look-up, the open or a read; 0 when there was none.
    int error = 0;
    // The file holds more than the reader's bound, which is kept for why().
    bool tooLarge = false;
    qint64 bound = 0;
    // The whole file when read() is true.
    QByteArray bytes;

    // The file was read whole.
    bool read() const { return kind == Kind::File && error == 0 && !tooLarge; }
    // Nothing stands at the path (a link to a file not made yet included).
    bool missing() const { return kind == Kind::Nothing && error == ENOENT; }
    // Something other than a file stands there.
    bool notAFile() const { return kind != Kind::Nothing && kind != Kind::File; }
    // Why it was not read, as a clause: "it is a named pipe, not a file", "it is larger than
    // 4 MiB", "Permission denied". Empty when it was read.
    QString why() const;
};

// What stands at the path once every link is followed.
Kind KindAt(const QString& path);
// Whether anything stands at the path itself, a link that leads nowhere too.
bool StandsAt(const QString& path);
// Whether a regular file stands at the path itself, no link to one: the only thing the program
// writes, reads and removes as a file of its own (its log, its lists, its crash marker).
bool IsFileItself(const QString& path);
// What removing a file of the program's own came to (RemoveFileItself).
struct Removal
{
    enum class Outcome
    {
        Removed, // a regular file stood at the path itself and is gone
        Missing, // nothing stood there
        Kept,    // a link, a folder, a pipe, a socket or a device stands there and stays
        Failed,  // the system refused (error)
    };
    Outcome outcome = Outcome::Missing;
    // The system's error of the look-up or the removal when it Failed.
    int error = 0;
};
// The one removal of a file the program wrote: only a regular file standing at the path itself.
// A link stays whatever it leads to (the user put it there), and so does whatever is no file
// (nothing the program wrote).
Removal RemoveFileItself(const QString& path);
// Moves what stands at the path itself (a link as the link, never what it leads to) aside in its
// own folder as "<name>.damaged", or "<name>.damaged-2", "-3" ... when that name is taken; never
// over anything. The path it now has; empty when nothing stood there or it could not be moved, and
// then the system's error in *error.
QString MoveAside(const QString& path, int* error = nullptr);
// The names in the folder as the system keeps them (bytes: a name that is no text in the locale
// still names its file), without "." and ".."; none when the folder cannot be read.
QList<QByteArray> NamesIn(const QString& folder);
// The kind as a message names it: "a folder", "a named pipe", "a device", "a socket"; "a file",
// "nothing".
QString NameOf(Kind kind);
// Reads the whole file at the path when it is a regular file of at most largest bytes.
Contents Read(const QString& path, qint64 largest = kLargestStoreFile);
// Reads the first count bytes of a regular file of any size (fewer when it is shorter): the
// header a reader checks before another library opens the file.
Contents ReadStart(const QString& path, qint64 count);

} // namespace RegularFile
