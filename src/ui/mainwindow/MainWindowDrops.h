#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class BrowserMaker;
class Prefer;
class QMimeData;
class QWidget;
class Services;

// Text, files and links dropped on the main window's frame (outside any browser window)
// open in new windows. Drops are taken only while outside input is accepted
// (AppInit::LockExternalInput), so none arrives while a dialog of the program is open.
class MainWindowDrops : public QObject
{
    Q_OBJECT

public:
    // What a drop carries, in the order it is looked for: a list of local files (a file
    // manager's drag, which also carries the paths as text), text, or a link.
    struct Content
    {
        enum Kind
        {
            Nothing,
            Files,
            Text,
            Link
        };
        Kind kind = Nothing;
        QStringList items;
    };

    // Takes drops for the window from now on; owned by the window. The windows are made by
    // maker, the media windows through the services.
    MainWindowDrops(QWidget& window, BrowserMaker& maker, const Services& services, Prefer* prefer);

    static Content Classify(const QMimeData& data);

    // Opens what the drop carries: media in media windows, everything else in browser
    // windows with the bars of the settings.
    void OLEDragDrop(const QMimeData* data);

    // A link to a file on an FTP server is opened over http: a link whose scheme is "ftp:/"
    // (any letter case) and that does not end in "/" gets "http:/" in place of its scheme;
    // the rest of the link is left as it is.
    static QString RewriteFtpScheme(const QString& link);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void VisitWithSettingsBars(const QString& url);
    void VisitLink(const QString& link);

    QWidget& m_window;
    BrowserMaker& m_maker;
    const Services& m_services;
    Prefer* m_prefer;
};
