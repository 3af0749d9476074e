#pragma once

#include <QObject>
#include <QString>

// The download control as the program uses it: one download at a time into a file of its own,
// told by LoadComplete or LoadError from the event loop. DownloadControl fetches over the network;
// tests of the windows use a fake of the same interface.
class AbstractDownloadControl : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Not 0 while a download of this control runs.
    virtual int Busy() const = 0;
    // Ends the running download: its file goes, and no signal comes for it.
    virtual void Cancel() = 0;
    // Starts fetching the address and returns at once; a running download is cancelled first.
    // mode: 1, the only mode there is (the body goes into a file). The file is a new one of this
    // download alone; localName only shapes its name ("favicon.ico" gives "favicon-Ab12Cd.ico").
    virtual void Start(const QString& url, int mode, const QString& localName) = 0;
    // The file of the download that completed last, which is then its caller's to delete; "" when
    // none has completed since the last start.
    virtual QString FilePath() const = 0;

Q_SIGNALS:
    void LoadComplete();
    void LoadError(const QString& description);
};
