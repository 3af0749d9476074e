#pragma once

#include "media/MediaLibraryItem.h"

class QSqlError;
class QSqlQuery;

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

// What tells a file unchanged since it was read: its size in bytes and its modification time
// (milliseconds since the epoch, UTC).
struct MediaFileStamp
{
    qint64 size = -1;
    qint64 modified = 0;

    bool operator==(const MediaFileStamp&) const = default;
};

// One row of the library: a file, its stamp when it was read and the item read from it
// (item.sourceURL is the file's absolute path).
struct MediaLibraryRow
{
    MediaLibraryItem item;
    MediaFileStamp stamp;
};

// The program's media library in SQLite (SYS/MediaLibrary.db): one row per file with its stamp,
// name, duration and the library's attributes, indexed by media type. A write journal (WAL)
// and one transaction per write keep the file whole when the program is killed meanwhile: a
// write is there entirely or not at all. One object is one connection, used by the thread that
// made it; another thread opens the same file with an object of its own.
class MediaLibraryStore
{
public:
    // A library file that could not be used as the library, moved aside under a name that says
    // so; the store started a new library in its place.
    struct SetAside
    {
        QString file;   // the library's path
        QString keptAs; // where its bytes are now
        QString reason; // why it could not be used

        // What the user is told, naming the file, the reason and where it was kept.
        QString Message() const;
    };

    enum class FileCheck
    {
        // The program's own library: a file that cannot be used is set aside (a folder in its
        // place, unreadable, empty, not SQLite, cut, failing SQLite's check).
        SetAsideDamaged,
        // Another connection to a library already checked.
        None,
    };

    explicit MediaLibraryStore(const QString& filePath, FileCheck check = FileCheck::None);
    ~MediaLibraryStore();
    MediaLibraryStore(const MediaLibraryStore&) = delete;
    MediaLibraryStore& operator=(const MediaLibraryStore&) = delete;

    // Whether the file could be opened (or made) as the library; a store that is not open
    // reads as empty and writes nothing (the failure was logged).
    bool IsOpen() const { return m_open; }
    // The file set aside when this store was opened; none when the file was used as it was.
    const std::optional<SetAside>& SetAsideFile() const { return m_setAside; }

    // Writes the rows in one transaction, each replacing the row of its path, which keeps its
    // place in the order of the library. False (logged, nothing written) on failure.
    bool Put(const QList<MediaLibraryRow>& rows);

    std::optional<MediaLibraryRow> Find(const QString& path) const;
    // The stamp of every row by its path.
    QHash<QString, MediaFileStamp> Stamps() const;
    // Every row's path, in the order the files were first added.
    QStringList Paths() const;
    // The items whose attribute (one the library keeps) has the value, in the order added.
    QList<MediaLibraryItem> ItemsWhere(int atom, const QString& value) const;
    int Count() const;

private:
    // Opens the file as the library, made when missing; the error (logged), none when it is open.
    QSqlError open(const QString& filePath);
    // open() after the check asked for; the reason the file cannot be used, "" when the store is
    // open (or no check was asked for).
    QString openChecked(const QString& filePath, FileCheck check);
    void close();
    // Runs a query with its values and hands each row to take; false (logged) when it failed.
    bool eachRow(const QString& statement, const QVariantList& values,
                 const std::function<void(const QSqlQuery&)>& take) const;

    QString m_connection;
    bool m_open = false;
    std::optional<SetAside> m_setAside;
};
