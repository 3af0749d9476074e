#pragma once

#include <QString>

// One bookmark as the program hands it around: title, address, description and the flags a
// window opened from it takes.
struct Bookmark
{
    QString Titel;
    QString URL;
    QString Info;
    bool IsFeed = false;
    bool Adresszeile = false; // show the address bar
    bool Toolbar = false;     // show the toolbar
    qint64 MapIndex = 0;      // the archive id it was read from; 0 when not read from the archive
};
