#pragma once

#include "media/MediaLibraryItem.h"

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
    explicit MediaLibraryStore(const QString& filePath);
    ~MediaLibraryStore();
    MediaLibraryStore(const MediaLibraryStore&) = delete;
    MediaLibraryStore& operator=(const MediaLibraryStore&) = delete;

    // Whether the file could be opened (or made) as the library; a store that is not open
    // reads as empty and writes nothing (the failure was logged).
    bool IsOpen() const { return m_open; }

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
    bool open(const QString& filePath);
    // Runs a query with its values and hands each row to take; false (logged) when it failed.
    bool eachRow(const QString& statement, const QVariantList& values,
                 const std::function<void(const QSqlQuery&)>& take) const;

    QString m_connection;
    bool m_open = false;
};
