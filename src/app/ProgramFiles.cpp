#include "app/ProgramFiles.h"

#include "app/AppState.h"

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

QString BookmarkSamplePage()
{
    return inMisc(QStringLiteral("vtbooksamples.html"));
}

QStringList All()
{
    return QStringList{IconSvg()} + IconPngs() +
           QStringList{NotifySound(), DefaultSearchEngineFile(), BookmarkSamplePage()};
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const QString& file : IconPngs())
        icon.addFile(file);
    return icon.availableSizes().isEmpty() ? QIcon() : icon;
}

} // namespace AppInit::ProgramFiles
