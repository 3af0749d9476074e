#pragma once

#include <QString>

class MediaLibrary;

// The library the search's tests search, written into a folder and added in this order: the
// song "Quiet Song" by "The Beatmakers" from "Open Road" (quiet.mp3), the song "Heartbeat Drive"
// by "Night Crew" from "City Lights" (heart.mp3), the picture harbour.jpg of the category
// "Harbour Views" and the playlist "Favourites" (favourites.wpl) listing heart.mp3. Sorted, the
// tree shows "Heartbeat Drive" before "Quiet Song": its node was added after.
struct MediaSearchLibrary
{
    explicit MediaSearchLibrary(const QString& folder);
    // Adds the files; false when the library did not take each.
    bool AddTo(MediaLibrary& library) const;

    QString quiet;
    QString heart;
    QString harbour;
    QString favourites;
};
