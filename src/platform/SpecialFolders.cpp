/*
 * Turns a shell folder number into the matching QStandardPaths location, cleaned of a trailing
 * separator.
 */
#include "platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

QString standardLocation(QStandardPaths::StandardLocation location)
{
    return QDir::cleanPath(QStandardPaths::writableLocation(location));
}

} // namespace

QString SpecialFolders::path(int csidl)
{
    switch (csidl) {
    case Personal:
        return standardLocation(QStandardPaths::DocumentsLocation);
    case MyMusic:
        return standardLocation(QStandardPaths::MusicLocation);
    case MyPictures:
        return standardLocation(QStandardPaths::PicturesLocation);
    case AppData:
        // The generic location has no application name appended, so callers get the shared
        // configuration folder.
        return standardLocation(QStandardPaths::GenericConfigLocation);
    case Desktop:
        return standardLocation(QStandardPaths::DesktopLocation);
    default:
        // Numbers without a case, such as Controls (0x03), end here with the empty text.
        return {};
    }
}

QString SpecialFolders::programFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}
