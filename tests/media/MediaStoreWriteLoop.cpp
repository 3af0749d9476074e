// The crash test's writer: adds rows of its own to the media library store at the path given,
// 50 rows a write, and prints one line after each write, until it is killed.
#include "media/MediaLibraryStore.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    MediaLibraryStore store(QString::fromLocal8Bit(argv[1]));
    if (!store.IsOpen())
        return 1;
    constexpr int kRowsPerWrite = 50;
    for (int write = 0;; ++write) {
        QList<MediaLibraryRow> rows;
        for (int i = 0; i < kRowsPerWrite; ++i) {
            MediaLibraryRow row;
            row.item.sourceURL = QStringLiteral("/music/%1-write-%2/song-%3.mp3")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(write)
                                     .arg(i);
            row.item.name = QStringLiteral("Song %1 of write %2").arg(i).arg(write);
            row.item.attributes[MediaAttributes::MediaType] = QStringLiteral("audio");
            row.item.attributes[MediaAttributes::Album] = QStringLiteral("Album %1").arg(write);
            row.stamp = {1000 + i, 1700000000000 + write};
            rows.append(row);
        }
        if (!store.Put(rows))
            return 1;
        std::printf("%d\n", write);
        std::fflush(stdout);
    }
}
