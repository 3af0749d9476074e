#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop's program for one scheme: install it with
// QDesktopServices::setUrlHandler(scheme, &receiver, "open") and read what it was handed.
class UrlReceiver : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};
