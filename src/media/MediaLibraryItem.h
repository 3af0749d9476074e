#pragma once

#include <QHash>
#include <QString>

// A media item of the library as its pages read it: its name, its address, its duration as
// "MM:SS" and its attributes by the player's names ("MediaType", "Author", "FileSize",
// "WM/VideoWidth" ...), each text as stored; a missing attribute reads as empty.
struct MediaLibraryItem
{
    QString name;
    QString sourceURL;
    QString durationString;
    QHash<QString, QString> attributes;

    QString getItemInfo(const QString& attribute) const { return attributes.value(attribute); }
};
