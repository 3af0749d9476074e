#pragma once

#include "AbstractDownloadControl.h"
#include "NetworkAccess.h"

#include <memory>

class QNetworkReply;
class QTemporaryFile;
class QTimer;
class QUrl;

// The download control over the network: http, https and local files. Each download goes into
// a new file in the control's folder. A body larger than the control's limit, a transfer that
// takes longer than its time limit, an answer with an error status and a redirect from https to
// http all fail. Requests carry the cookies its source gives for their address, so the program
// fetches what the page the user sees would fetch.
class DownloadControl : public AbstractDownloadControl
{
    Q_OBJECT

public:
    using CookieSource = NetworkAccess::CookieSource;

    static constexpr int kDefaultTimeLimitMs = 30000;

    DownloadControl(const QString& folder, qint64 maxBytes, QObject* parent = nullptr);
    ~DownloadControl() override;

    int Busy() const override;
    void Cancel() override;
    void Start(const QString& url, int mode, const QString& localName) override;
    QString FilePath() const override { return m_filePath; }

    void SetCookieSource(CookieSource source) { m_cookies = std::move(source); }
    void SetTimeLimit(int milliseconds) { m_timeLimitMs = milliseconds; }

    // The name pattern of a download's file: localName's letters, digits, ".", "-" and "_" (at
    // most 60 of them), its stem then "-XXXXXX" and its suffix. Nothing of it can leave the
    // folder.
    static QString FileNamePattern(const QString& localName);

private:
    void Receive();
    void Finished();
    // Ends the running download with its file removed and, unless cancelled, the failure told.
    void Fail(const QString& description);
    void Drop();

    QString m_folder;
    qint64 m_maxBytes;
    int m_timeLimitMs = kDefaultTimeLimitMs;
    CookieSource m_cookies;
    QNetworkReply* m_reply = nullptr;
    std::unique_ptr<QTemporaryFile> m_file;
    QTimer* m_deadline;
    qint64 m_received = 0;
    QString m_filePath;
    // Counts the starts and cancels, so that a failure told later belongs to its own download.
    quint64 m_generation = 0;
};
