/*
 * Names the files in the program's misc folder as full paths. Every path is built by inMisc, which
 * reads State().sMiscFolder on each call, so that folder must be set before any function here is
 * used. Most functions only build names; SearchEngineFileOf and ProgramIcon also look at the disk.
 */
#include "app/ProgramFiles.h"

#include "app/AppState.h"

#include <QDir>
#include <QFileInfo>

namespace AppInit::ProgramFiles {

namespace {

QString inMisc(const QString& name)
{
    return State().sMiscFolder + '/' + name;
}

} // namespace

QString IconSvg()
{
    return inMisc(QStringLiteral("vantrel.svg"));
}

QStringList IconPngs()
{
    QStringList files;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        files << inMisc(QStringLiteral("vantrel-%1.png").arg(size));
    return files;
}

QString NotifySound()
{
    return inMisc(QStringLiteral("notify.wav"));
}

QString DefaultSearchEngineFile()
{
    return inMisc(QStringLiteral("search.html"));
}

QString SearchEngineFileOf(const QString& stored)
{
    const QFileInfo file(stored);
    const QFileInfo ours(DefaultSearchEngineFile());
    // With the folder named misc, a stored /old/misc/search.html that no longer exists passes; a
    // file that exists, or one in a folder of another name, does not.
    const bool otherDefault = file.isAbsolute() && file.fileName() == ours.fileName() &&
                              file.dir().dirName() == ours.dir().dirName() && !file.exists();
    // The stored path is kept when today's default is missing too.
    return otherDefault && ours.exists() ? ours.filePath() : stored;
}

QString BookmarkSamplePage()
{
    return inMisc(QStringLiteral("vtbooksamples.html"));
}

QStringList FeedFramePictures()
{
    QStringList files;
    for (const char* name : {"lo", "mo", "ro", "lr", "rr", "lu", "mu", "ru"})
        files << inMisc(QLatin1String(name) + QStringLiteral(".gif"));
    return files;
}

QString FeedToggleOpen()
{
    return inMisc(QStringLiteral("minus.gif"));
}

QString FeedToggleClosed()
{
    return inMisc(QStringLiteral("plus.gif"));
}

QString MediaPageIcon()
{
    return inMisc(QStringLiteral("wmp.ico"));
}

QStringList All()
{
    // Put together by hand, so a file function added above must be added here as well.
    return QStringList{IconSvg()} + IconPngs() +
           QStringList{NotifySound(), DefaultSearchEngineFile(), BookmarkSamplePage()} + FeedFramePictures() +
           QStringList{FeedToggleOpen(), FeedToggleClosed(), MediaPageIcon()};
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const QString& file : IconPngs())
        icon.addFile(file);
    // Without a readable picture a fresh QIcon is returned, so callers can rely on isNull().
    return icon.availableSizes().isEmpty() ? QIcon() : icon;
}

} // namespace AppInit::ProgramFiles
