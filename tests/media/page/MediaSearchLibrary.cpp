#include "MediaSearchLibrary.h"

#include "MediaFixtures.h"
#include "TestFiles.h"
#include "media/MediaLibrary.h"

#include <QDir>
#include <QUrl>

MediaSearchLibrary::MediaSearchLibrary(const QString& folder)
    : quiet(folder + "/quiet.mp3"), heart(folder + "/heart.mp3"), harbour(folder + "/harbour.jpg"),
      favourites(folder + "/favourites.wpl")
{
    QDir().mkpath(folder);
    MediaFixtures::WriteMp3(quiet, 1);
    MediaFixtures::TagSound(quiet,
                            {{"TITLE", "Quiet Song"}, {"ARTIST", "The Beatmakers"}, {"ALBUM", "Open Road"}});
    MediaFixtures::WriteMp3(heart, 1);
    MediaFixtures::TagSound(
        heart, {{"TITLE", "Heartbeat Drive"}, {"ARTIST", "Night Crew"}, {"ALBUM", "City Lights"}});
    MediaFixtures::WriteJpeg(harbour, QSize(40, 30), {}, "Harbour Views");
    writeFile(favourites, "<?wpl version=\"1.0\"?><smil><head><title>Favourites</title></head><body><seq>"
                          "<media src=\"" +
                              QUrl::fromLocalFile(heart).toEncoded() + "\"/></seq></body></smil>");
}

bool MediaSearchLibrary::AddTo(MediaLibrary& library) const
{
    bool all = true;
    for (const QString& file : {quiet, heart, harbour, favourites})
        all = library.mediaCollection.add(file) && all;
    return all;
}
