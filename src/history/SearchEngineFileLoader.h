#pragma once

#include "history/SearchEngineDocument.h"

#include <QObject>
#include <memory>

class AbstractDownloadControl;

// Loads the search-engine file named in the settings: an http or https address (any letter
// case) is downloaded, anything else is a local path, a relative one read against the data
// folder (AppInit::SettingsFilePath). A local file that is not there, and an
// empty name, load the blank page: a document without engines. Either way the end of the load
// comes from the event loop, never from within Load.
class SearchEngineFileLoader : public QObject
{
    Q_OBJECT

public:
    // Downloads go into the data folder's TMP and are deleted once read.
    explicit SearchEngineFileLoader(QObject* parent = nullptr);
    ~SearchEngineFileLoader() override;

    // Starts loading; a load still running is dropped and tells nothing.
    void Load(const QString& file);
    void Cancel();
    bool IsLoading() const { return m_loading; }

    // Whether the setting names an address rather than a local path.
    static bool IsAddress(const QString& file);
    // What the user is told when the file gave no engine: "Search Engine File: '<file>'  can't be
    // loaded."
    static QString LoadWarning(const QString& file);

Q_SIGNALS:
    // The file was read (a blank document for a missing local file or an empty name).
    void Loaded(const SearchEngineDocument& document);
    // The file could not be read: the address did not answer, or the file is unreadable or
    // larger than SearchEngineDocument::kMaxFileBytes.
    void Failed(const QString& description);

private:
    void ReadLocal(const QString& path, quint64 generation);
    void ReadDownload();
    // The bytes of a file up to the limit; false when it cannot be read or is larger.
    static bool ReadBounded(const QString& path, QByteArray& bytes, QString& failure);

    std::unique_ptr<AbstractDownloadControl> m_download;
    bool m_loading = false;
    // Counts the loads, so that a local read queued for a dropped load tells nothing.
    quint64 m_generation = 0;
};
