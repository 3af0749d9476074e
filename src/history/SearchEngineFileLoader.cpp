/*
 * Fetches the search-engine file from disk or over the network and hands it on as a parsed
 * document through Loaded, or as a reason through Failed. Load cancels what is running, then
 * either queues ReadLocal on the event loop or starts the download control, which ends in
 * ReadDownload or in the error handler. Both roads clear m_loading before they emit, so a receiver
 * already sees IsLoading as false.
 */
#include "history/SearchEngineFileLoader.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/ShellHelpers.h"
#include "app/UiText.h"
#include "platform/DownloadControl.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

SearchEngineFileLoader::SearchEngineFileLoader(QObject* parent) : QObject(parent) {}

// Defined here because the unique_ptr member needs the complete download type to delete it, and
// the class header only forward-declares that type.
SearchEngineFileLoader::~SearchEngineFileLoader() = default;

bool SearchEngineFileLoader::IsAddress(const QString& file)
{
    return file.startsWith(QLatin1String("http:"), Qt::CaseInsensitive) ||
           file.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
}

QString SearchEngineFileLoader::LoadWarning(const QString& file)
{
    return AppInit::UIText(1509) + QStringLiteral(" '") + file + QStringLiteral("' ") + AppInit::UIText(1510);
}

void SearchEngineFileLoader::Load(const QString& file)
{
    Cancel();
    m_loading = true;
    // Copied after Cancel, which moves the generation on; a number taken before it would make this
    // load's own read look stale.
    const quint64 generation = m_generation;
    if (!IsAddress(file)) {
        // With this as the context object, Qt drops the queued call when the loader is destroyed
        // first. The path is worked out now, not when the timer fires.
        QTimer::singleShot(0, this, [this, path = AppInit::SettingsFilePath(file), generation] {
            ReadLocal(path, generation);
        });
        return;
    }
    // The control is made at the first address and then kept, so its signals are connected once;
    // connecting at each Load would tell every result several times.
    if (!m_download) {
        auto download = std::make_unique<DownloadControl>(AppInit::State().sTmpFolder,
                                                          SearchEngineDocument::kMaxFileBytes);
        connect(download.get(), &AbstractDownloadControl::LoadComplete, this,
                &SearchEngineFileLoader::ReadDownload);
        connect(download.get(), &AbstractDownloadControl::LoadError, this,
                [this](const QString& description) {
                    m_loading = false;
                    Q_EMIT Failed(description);
                });
        m_download = std::move(download);
    }
    m_download->Start(file, 1, QStringLiteral("search.html"));
}

void SearchEngineFileLoader::Cancel()
{
    // A queued local read is not taken back but made stale by the new number; a running download
    // is stopped through its control.
    ++m_generation;
    m_loading = false;
    if (m_download && m_download->Busy())
        m_download->Cancel();
}

void SearchEngineFileLoader::ReadLocal(const QString& path, quint64 generation)
{
    // Leaves before touching m_loading, because the flag may by now belong to a newer load.
    if (generation != m_generation)
        return;
    m_loading = false;
    // A name that is no file loads the blank page, as a missing one does.
    if (path.trimmed().isEmpty() || !AppInit::FileExists(path) || QFileInfo(path).isDir()) {
        Q_EMIT Loaded(SearchEngineDocument());
        return;
    }
    QByteArray bytes;
    QString failure;
    if (!ReadBounded(path, bytes, failure)) {
        Q_EMIT Failed(failure);
        return;
    }
    Q_EMIT Loaded(SearchEngineDocument::FromBytes(bytes));
}

void SearchEngineFileLoader::ReadDownload()
{
    m_loading = false;
    const QString path = m_download->FilePath();
    QByteArray bytes;
    QString failure;
    const bool read = ReadBounded(path, bytes, failure);
    // The bytes are already in memory, so the downloaded copy goes here whether the reading worked
    // or not, before either signal is sent.
    AppInit::KillFile(path);
    if (!read) {
        Q_EMIT Failed(failure);
        return;
    }
    Q_EMIT Loaded(SearchEngineDocument::FromBytes(bytes));
}

bool SearchEngineFileLoader::ReadBounded(const QString& path, QByteArray& bytes, QString& failure)
{
    const RegularFile::Contents file = RegularFile::Read(path, SearchEngineDocument::kMaxFileBytes);
    if (!file.read()) {
        // Both places are filled in one call, so a "%2" inside the path is not taken for a place
        // of its own.
        failure = QStringLiteral("%1 cannot be read: %2").arg(path, file.why());
        return false;
    }
    bytes = file.bytes;
    return true;
}
