#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

namespace AppInit {

// The files the program ships in its "misc" folder beside the program file (State().sMiscFolder),
// named here once: the build copies that folder from the source tree, and a test checks that
// every name below is there.
namespace ProgramFiles {

QString IconSvg();                 // the program icon, drawn for any size
QStringList IconPngs();            // the same icon as pictures, smallest first
QString NotifySound();             // the mail notice's sound
QString DefaultSearchEngineFile(); // the search engines offered until the user chooses a file
QString BookmarkSamplePage();      // the bookmarks a first run's archive starts from
QStringList FeedFramePictures();   // the feed page's card frame (drawn by scripts/make-feed-pictures)
QString FeedToggleOpen();          // the feed page's toggle of an open description
QString FeedToggleClosed();        // the feed page's toggle of a folded description
QString MediaPageIcon();           // the icon of the media windows' pages

// The search-engine file a settings record names. The default is stored as a full path, so a
// record written by the program in another folder (moved, or another copy) names a file that
// is not there: such a default of another program folder is today's default. Anything else,
// the user's own files and addresses included, stays as it is.
QString SearchEngineFileOf(const QString& stored);

// Every file above, as full paths.
QStringList All();

// The program icon from its pictures; a null icon when none of them can be read.
QIcon ProgramIcon();

} // namespace ProgramFiles
} // namespace AppInit
