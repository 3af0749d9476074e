#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

class QWidget;

// Shell and file helpers the whole program shares. None keeps state; failures show only in
// the result (empty text, false, 0), except CreateShortcut, which raises AppError.
namespace AppInit {

// The current user's special folder by its shell number; empty when the system has none.
QString GetSpecialFolderPath(int csidl, int flags);

// Shell item lists have no Linux meaning: always empty, so the menus that use them disable
// their entries.
QByteArray GetSpecialFolderPidl(int csidl);

// True when a file or a folder exists at the path.
bool FileExists(const QString& path);

// A file or folder that is there but closed to the user by its permissions: not damaged, and
// never to be written over or moved.
bool IsReadDenied(const QString& path);

// Moves a folder to a new name in place; silent, the outcome is not reported. An existing
// target is never replaced.
void RenameFolder(const QString& oldPath, const QString& newPath);

// A store's file that is a symbolic link whose file is out of reach: the link leads into a
// folder that is not there (a drive not mounted), to a link that leads nowhere (a loop), or
// into a folder the user may not open (its permissions). The store leaves the link alone for
// the run, takes its defaults (or starts empty), saves nothing through it and tells the user
// once; the next run reads the file again.
struct UnreachableLink
{
    QString link;      // the store's path
    QString target;    // the file the link names, with every link on the way followed
    QString why;       // what stops it: "is not there", or "cannot be opened: <the system's reason>"
    bool loop = false; // the links lead round in a circle: there is no file to name

    // "The file "<link>" cannot be reached: it is a link to "<target>", which <why>.", or for a
    // loop "... it is a loop of links."; every store words it alike, whatever file it keeps.
    QString Text() const;
    // The same as a clause after the link's name: "the file it links to <why>", "it is a loop of
    // links".
    QString Reason() const;
};
// The link at the path when its file is out of reach; none for anything else, a link to a file
// not made yet in a folder that is there too: the store makes that file through the link.
std::optional<UnreachableLink> LinkOutOfReach(const QString& path);

// How a message names a store's file: in quotes, and for a symbolic link the file it leads to
// as well, which is the one the user mends: "<link>" (a link to "<file>"); a loop of links leads
// to no file and is named alone.
QString StoreFileName(const QString& path);

// What stands at the path, as a message names it after "is": "a file", "a folder", "a named
// pipe", "a device", "a socket"; for a symbolic link "a link to "<file>"" (every link on the way
// followed) or "a loop of links"; "nothing".
QString WhatStandsAt(const QString& path);

// Moves a store's damaged file (or whatever stands in its place, a folder too) aside in its own
// folder as "<name>.damaged", or "<name>.damaged-2", "-3" ... when that name is taken, so that
// the store never reads, overwrites or deletes it again and the user finds it beside the new
// file. The path it now has; empty when it could not be moved. A symbolic link is never moved:
// it is the user's arrangement (a file on another drive), and its file is theirs to mend, so the
// store leaves both alone for the run, as for a file that could not be moved.
QString KeepDamagedFile(const QString& path);
// What a store tells the user, once, about its file: damaged and kept as keptAs (or left where it
// is when keptAs is empty: a link, or a file that could not be moved), or not readable at all,
// naming a link's file too (StoreFileName). Where no file stands (a folder, a named pipe, a
// device: RegularFile), it says what does, which no store reads. The store adds what it does instead, and the
// text is told through TellNotice (Notices.h), which shows it once its owner is on the screen.
QString DamagedFileText(const QString& path, const QString& keptAs);
// What a message says of a store's file it could not use, after the file's name: "is damaged"
// when a file stands there, else what does: "is a named pipe, not a file" (behind a link too).
QString DamageClause(const QString& path);
// The system's reason (why), when given, follows "cannot be read".
QString UnreadableFileText(const QString& path, const QString& why = {});

// Writes a freedesktop launcher (.desktop) that starts the target. Raises AppError on failure.
void CreateShortcut(const QString& targetPath, const QString& shortcutPath);

// The date of the file's last write as "DD.MM.YYYY" in local time; empty when unreadable.
QString GetFileDateString(const QString& path);

// One section of an initialisation file's text, read the way private-profile values are:
// lines lose their blanks at both ends, section and key names match in any letter case, a
// value loses its blanks at both ends and one pair of enclosing quotes, and the first
// occurrence of a key wins. Values are kept whole.
class IniSection
{
public:
    IniSection(const QString& text, const QString& section);
    // None when the section does not hold the key.
    std::optional<QString> value(const QString& key) const;

private:
    QList<std::pair<QString, QString>> m_entries; // key and value, in the order of the text
};

// A private-profile value is read into a buffer of 2048 characters, the last one its end.
constexpr qsizetype kMaxIniValueChars = 2047;

// A key's whole value from an initialisation file (Windows-1252, or UTF-8 behind a byte-order
// mark); none when the file, the section or the key is missing.
std::optional<QString> ReadIniValue(const QString& section, const QString& key, const QString& filePath);

// A key's value from an initialisation file: at most kMaxIniValueChars characters; the
// default when the key is missing and the default is not empty; else the empty text.
QString ReadIniString(const QString& section, const QString& key, const QString& defaultValue,
                      const QString& filePath);

// Loads the icon file and sets it as the window's icon; a failed load clears the icon, and so
// does a blank path, for which no file is touched.
bool SetSmallIconFromFile(QWidget* window, const QString& iconPath);

// A stable number for a clipboard format name, in the range registered formats take
// (0xC000..0xFFFF) and so negative as a 16-bit value; the same name gives the same number.
qint16 RegisterClipFormat(const QString& formatName);

// Milliseconds since the system started; wraps after 2^32 milliseconds.
quint32 TickCount();

// The Quick Launch shortcut: the desktop's launcher folder, named after the product.
QString QuickLaunchLinkPath();

} // namespace AppInit
