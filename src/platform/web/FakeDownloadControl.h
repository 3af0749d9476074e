#pragma once

#include "platform/AbstractDownloadControl.h"

#include <QStringList>

// A download control without a network, for tests of the windows: it records what it is asked
// and ends a download only when the test says how.
class FakeDownloadControl : public AbstractDownloadControl
{
    Q_OBJECT

public:
    using AbstractDownloadControl::AbstractDownloadControl;

    int Busy() const override { return m_running ? 1 : 0; }
    void Cancel() override;
    // Records the address in started.
    void Start(const QString& url, int mode, const QString& localName) override;
    QString FilePath() const override { return m_filePath; }

    // Ends the running download with the file (which the test made) and LoadComplete.
    void complete(const QString& filePath);
    // Ends the running download with LoadError.
    void fail();

    QStringList started;
    int cancelled = 0;

private:
    bool m_running = false;
    QString m_filePath;
};
