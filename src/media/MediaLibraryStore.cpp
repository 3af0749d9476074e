#include "media/MediaLibraryStore.h"

#include "app/ErrorLog.h"

#include <QAtomicInt>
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

} // namespace

MediaLibraryStore::MediaLibraryStore(const QString& filePath)
{
    static QAtomicInt connections;
    m_connection =
        QStringLiteral("vantrel-media-library-") + QString::number(connections.fetchAndAddRelaxed(1));
    m_open = open(filePath);
}

MediaLibraryStore::~MediaLibraryStore()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool MediaLibraryStore::open(const QString& filePath)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(filePath);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        AppInit::LogError(db.lastError().text(), 0, QStringLiteral("MediaLibraryStore.Open()"));
        return false;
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
            AppInit::LogError(query.lastError().text(), 0, QStringLiteral("MediaLibraryStore.Open()"));
            db.close();
            return false;
        }
    }
    return true;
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
