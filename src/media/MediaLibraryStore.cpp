#include "media/MediaLibraryStore.h"

#include "app/ErrorLog.h"
#include "app/ShellHelpers.h"
#include "platform/RegularFile.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

constexpr int kMediaStoreVersion = 1;
// The columns before the attributes: path, size, modified, name, duration.
constexpr int kMediaStoreFirstAttribute = 5;

QString mediaStoreColumns()
{
    QString columns = QStringLiteral("path, size, modified, name, duration");
    for (int atom = 0; atom < MediaAttributes::kCount; ++atom)
        columns += QStringLiteral(", \"") + MediaAttributes::Name(atom) + '"';
    return columns;
}

QString mediaStoreSelect()
{
    return QStringLiteral("SELECT ") + mediaStoreColumns() + QStringLiteral(" FROM media ");
}

MediaLibraryRow mediaStoreRow(const QSqlQuery& query)
{
    MediaLibraryRow row;
    row.item.sourceURL = query.value(0).toString();
    row.stamp = {query.value(1).toLongLong(), query.value(2).toLongLong()};
    row.item.name = query.value(3).toString();
    row.item.durationString = query.value(4).toString();
    for (int atom = 0; atom < MediaAttributes::kCount; ++atom)
        row.item.attributes[size_t(atom)] = query.value(kMediaStoreFirstAttribute + atom).toString();
    return row;
}

// An empty text is kept as NULL: most attributes of most files are empty.
QVariant mediaStoreText(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

quint32 mediaStoreBigEndian(const QByteArray& bytes, int at, int length)
{
    quint32 value = 0;
    for (int i = at; i < at + length; ++i)
        value = (value << 8) | quint8(bytes[i]);
    return value;
}

// SQLite's own word for a file that is no database or a damaged one (SQLITE_NOTADB,
// SQLITE_CORRUPT); any other failure (a full disk, a lock) says nothing of the file.
bool mediaStoreDamaged(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("26") || code == QLatin1String("11");
}

// Why the file cannot be the library, read from the file system and the database's header
// alone, before SQLite opens it; "" when no file is there yet or it may be a library.
QString mediaStoreFileFault(const QString& filePath)
{
    // Only a file is handed to SQLite: a pipe would hold its open, a device feed its reads.
    const RegularFile::Contents start = RegularFile::ReadStart(filePath, 100);
    if (start.kind == RegularFile::Kind::Nothing && !QFileInfo::exists(filePath))
        return {};
    if (start.notAFile())
        return QStringLiteral("%1 stands in its place").arg(RegularFile::NameOf(start.kind));
    if (!start.read())
        return QStringLiteral("it cannot be read: ") + start.why();
    const QFileInfo info(filePath);
    const QByteArray& header = start.bytes;
    if (header.isEmpty())
        return QStringLiteral("it is empty");
    static const QByteArray magic("SQLite format 3", 16); // with its closing zero byte
    if (!header.startsWith(magic))
        return QStringLiteral("it is not a database");
    if (header.size() < 100)
        return QStringLiteral("it is cut short");
    const quint32 written = mediaStoreBigEndian(header, 16, 2);
    const qint64 pageSize = written == 1 ? 65536 : written;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("it is not a database");
    // Pages still in the write journal (a write or its checkpoint cut off) may belong past the
    // file's end: SQLite's check reads them with it.
    if (QFileInfo(filePath + QStringLiteral("-wal")).size() > 0)
        return {};
    // The page count in the header counts while the change counter beside it matches.
    const bool countValid = mediaStoreBigEndian(header, 92, 4) == mediaStoreBigEndian(header, 24, 4);
    const qint64 pages = mediaStoreBigEndian(header, 28, 4);
    if (info.size() % pageSize != 0 || (countValid && pages * pageSize > info.size()))
        return QStringLiteral("it is cut short");
    return {};
}

// SQLite's check lists every damaged page: the first one says enough.
QString mediaStoreCheckFault(const QString& report)
{
    for (const QString& line : report.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1String("***")))
            return QStringLiteral("it is damaged (") + line.trimmed() + QLatin1Char(')');
    }
    return QStringLiteral("it is damaged");
}

// What SQLite finds wrong in the file, read without changing it; "" when its check passes or
// could not run (the store's own opening then decides).
QString mediaStoreSqliteFault(const QString& filePath)
{
    static QAtomicInt checks;
    const QString connection =
        QStringLiteral("vantrel-media-library-check-") + QString::number(checks.fetchAndAddRelaxed(1));
    QString fault;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(filePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
        if (db.open()) {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("PRAGMA quick_check"))) {
                if (mediaStoreDamaged(query.lastError()))
                    fault = query.lastError().text();
            } else if (query.next() && query.value(0).toString() != QLatin1String("ok"))
                fault = mediaStoreCheckFault(query.value(0).toString());
            query.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return fault;
}

// A free name beside the file that says it is damaged: "MediaLibrary.damaged-<time>.db".
QString mediaStoreAsideName(const QString& filePath)
{
    const QFileInfo info(filePath);
    const QString stem =
        info.dir().filePath(info.completeBaseName() + QStringLiteral(".damaged-") +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString name = stem + suffix;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral("-wal")); ++n)
        name = stem + QLatin1Char('-') + QString::number(n) + suffix;
    return name;
}

// Moves the file and its journal files aside; the new name, "" when the file could not move. A
// link stays: the library on another drive is the user's to mend.
QString mediaStoreMoveAside(const QString& filePath)
{
    if (QFileInfo(filePath).isSymLink())
        return {};
    const QString aside = mediaStoreAsideName(filePath);
    if (!QDir().rename(filePath, aside))
        return {};
    // The write journal belongs to the damaged file: a new library must not read it.
    for (const char* journal : {"-wal", "-shm"}) {
        if (QFileInfo::exists(filePath + journal))
            QDir().rename(filePath + journal, aside + journal);
    }
    return aside;
}

} // namespace

QString MediaLibraryStore::SetAside::Message() const
{
    const QString what =
        QStringLiteral("The file %1 cannot be used: %2.").arg(AppInit::StoreFileName(file), reason);
    if (keptAs.isEmpty())
        return what +
               QStringLiteral(" It is left as it is, so the media library stays empty and keeps nothing "
                              "in this run.");
    return what + QStringLiteral(" It was kept as \"%1\", and a new, empty media library was started.")
                      .arg(QDir::toNativeSeparators(keptAs));
}

MediaLibraryStore::MediaLibraryStore(const QString& filePath, FileCheck check)
{
    static QAtomicInt connections;
    m_connection =
        QStringLiteral("vantrel-media-library-") + QString::number(connections.fetchAndAddRelaxed(1));
    if (check == FileCheck::SetAsideDamaged) {
        if (const std::optional<AppInit::UnreachableLink> link = AppInit::LinkOutOfReach(filePath)) {
            // SQLite would make nothing there; the library behind the link waits for its drive.
            m_setAside = SetAside{filePath, {}, link->Reason()};
            // Logged once, in the words the user is told.
            AppInit::LogError(m_setAside->Message(), 0, QStringLiteral("MediaLibraryStore.Open()"));
            return;
        }
    }
    const QString fault = openChecked(filePath, check);
    if (fault.isEmpty())
        return;
    // The user's library is never written over: its bytes are kept under a name that says why,
    // and a new library starts in its place.
    SetAside aside{filePath, mediaStoreMoveAside(filePath), fault};
    AppInit::LogError(aside.Message(), 0, QStringLiteral("MediaLibraryStore.Open()"));
    if (!aside.keptAs.isEmpty())
        m_open = open(filePath).type() == QSqlError::NoError;
    m_setAside = std::move(aside);
}

MediaLibraryStore::~MediaLibraryStore()
{
    close();
}

void MediaLibraryStore::close()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_open = false;
}

QString MediaLibraryStore::openChecked(const QString& filePath, FileCheck check)
{
    if (check == FileCheck::SetAsideDamaged) {
        QString fault = mediaStoreFileFault(filePath);
        if (fault.isEmpty() && QFileInfo::exists(filePath))
            fault = mediaStoreSqliteFault(filePath);
        if (!fault.isEmpty())
            return fault;
    }
    const QSqlError error = open(filePath);
    m_open = error.type() == QSqlError::NoError;
    if (m_open || check == FileCheck::None || !mediaStoreDamaged(error))
        return {};
    close();
    return error.text();
}

QSqlError MediaLibraryStore::open(const QString& filePath)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(filePath);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        AppInit::LogError(db.lastError().text(), 0, QStringLiteral("MediaLibraryStore.Open()"));
        return db.lastError();
    }
    QSqlQuery query(db);
    // The write journal keeps a killed write out of the file; NORMAL syncs at checkpoints
    // only, which a killed process cannot break (a power cut may lose the newest writes).
    const QString setup[] = {
        QStringLiteral("PRAGMA journal_mode=WAL"),
        QStringLiteral("PRAGMA synchronous=NORMAL"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS media (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, "
                       "size INTEGER, modified INTEGER, name TEXT, duration TEXT") +
            [] {
                QString attributes;
                for (int atom = 0; atom < MediaAttributes::kCount; ++atom)
                    attributes +=
                        QStringLiteral(", \"") + MediaAttributes::Name(atom) + QStringLiteral("\" TEXT");
                return attributes;
            }() +
            ')',
        QStringLiteral("CREATE INDEX IF NOT EXISTS media_by_type ON media (\"MediaType\")"),
        QStringLiteral("PRAGMA user_version=") + QString::number(kMediaStoreVersion),
    };
    for (const QString& statement : setup) {
        if (!query.exec(statement)) {
            const QSqlError error = query.lastError();
            AppInit::LogError(error.text(), 0, QStringLiteral("MediaLibraryStore.Open()"));
            query.finish();
            db.close();
            return error;
        }
    }
    return {};
}

bool MediaLibraryStore::Put(const QList<MediaLibraryRow>& rows)
{
    if (!m_open || rows.isEmpty())
        return m_open;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    static const QString insert = [] {
        // Every column but the path, which names the row, takes the new value.
        const QStringList columns = mediaStoreColumns().split(QStringLiteral(", "));
        QStringList placeholders(columns.size(), QStringLiteral("?"));
        QStringList updates;
        for (qsizetype i = 1; i < columns.size(); ++i)
            updates.append(QString(columns[i]).append(QLatin1String(" = excluded.")).append(columns[i]));
        return QStringLiteral("INSERT INTO media (%1) VALUES (%2) ON CONFLICT(path) DO UPDATE SET %3")
            .arg(mediaStoreColumns(), placeholders.join(QStringLiteral(", ")),
                 updates.join(QStringLiteral(", ")));
    }();
    if (!db.transaction()) {
        AppInit::LogError(db.lastError().text(), 0, QStringLiteral("MediaLibraryStore.Put()"));
        return false;
    }
    QSqlQuery query(db);
    query.prepare(insert);
    for (const MediaLibraryRow& row : rows) {
        query.bindValue(0, row.item.sourceURL);
        query.bindValue(1, row.stamp.size);
        query.bindValue(2, row.stamp.modified);
        query.bindValue(3, mediaStoreText(row.item.name));
        query.bindValue(4, mediaStoreText(row.item.durationString));
        for (int atom = 0; atom < MediaAttributes::kCount; ++atom)
            query.bindValue(kMediaStoreFirstAttribute + atom,
                            mediaStoreText(row.item.attributes[size_t(atom)]));
        if (!query.exec()) {
            AppInit::LogError(query.lastError().text(), 0, QStringLiteral("MediaLibraryStore.Put()"));
            query.finish();
            db.rollback();
            return false;
        }
    }
    query.finish();
    if (!db.commit()) {
        AppInit::LogError(db.lastError().text(), 0, QStringLiteral("MediaLibraryStore.Put()"));
        db.rollback();
        return false;
    }
    return true;
}

bool MediaLibraryStore::eachRow(const QString& statement, const QVariantList& values,
                                const std::function<void(const QSqlQuery&)>& take) const
{
    if (!m_open)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(statement);
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values[i]);
    if (!query.exec()) {
        AppInit::LogError(query.lastError().text(), 0, QStringLiteral("MediaLibraryStore.Read()"));
        return false;
    }
    while (query.next())
        take(query);
    return true;
}

std::optional<MediaLibraryRow> MediaLibraryStore::Find(const QString& path) const
{
    std::optional<MediaLibraryRow> found;
    eachRow(mediaStoreSelect() + QStringLiteral("WHERE path = ?"), {path},
            [&](const QSqlQuery& query) { found = mediaStoreRow(query); });
    return found;
}

QHash<QString, MediaFileStamp> MediaLibraryStore::Stamps() const
{
    QHash<QString, MediaFileStamp> stamps;
    eachRow(QStringLiteral("SELECT path, size, modified FROM media"), {}, [&](const QSqlQuery& query) {
        stamps.insert(query.value(0).toString(), {query.value(1).toLongLong(), query.value(2).toLongLong()});
    });
    return stamps;
}

QStringList MediaLibraryStore::Paths() const
{
    QStringList paths;
    eachRow(QStringLiteral("SELECT path FROM media ORDER BY id"), {},
            [&](const QSqlQuery& query) { paths.append(query.value(0).toString()); });
    return paths;
}

QList<MediaLibraryItem> MediaLibraryStore::ItemsWhere(int atom, const QString& value) const
{
    QList<MediaLibraryItem> items;
    const QString column = MediaAttributes::Name(atom);
    if (column.isEmpty())
        return items;
    // An empty value is kept as NULL.
    const QString condition = value.isEmpty() ? QStringLiteral("\" IS NULL") : QStringLiteral("\" = ?");
    eachRow(mediaStoreSelect() + QStringLiteral("WHERE \"") + column + condition +
                QStringLiteral(" ORDER BY id"),
            value.isEmpty() ? QVariantList() : QVariantList{value},
            [&](const QSqlQuery& query) { items.append(std::move(mediaStoreRow(query).item)); });
    return items;
}

int MediaLibraryStore::Count() const
{
    int count = 0;
    eachRow(QStringLiteral("SELECT COUNT(*) FROM media"), {},
            [&](const QSqlQuery& query) { count = query.value(0).toInt(); });
    return count;
}
