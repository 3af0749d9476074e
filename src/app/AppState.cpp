#include "app/AppState.h"

#include "app/ShellHelpers.h"
#include "platform/SpecialFolders.h"
#include "platform/TerminationSignals.h"

#include <QDir>
#include <QFile>

namespace AppInit {

ModuleState& State()
{
    static ModuleState state;
    return state;
}

bool AskedToEnd()
{
    return TerminationSignals::Arrived();
}

bool ProgramEnding()
{
    return State().bAppClosing || AskedToEnd();
}

void ResetModuleState()
{
    auto& s = State();
    s.bMainWindowReady = false;
    s.bAppClosing = false;
    s.bAcceptInput = false;
    s.nBusyDepth = 0;
    // Each run logs what stands at its hives' places once, also a later run in the same process.
    s.sHiveFailuresLogged.clear();
    s.sMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}

void FillFolderPaths()
{
    auto& s = State();
    s.sAppDataFolder = GetSpecialFolderPath(SpecialFolders::AppData, 0);
    s.sMusicFolder = GetSpecialFolderPath(SpecialFolders::MyMusic, 0);
    s.sPicturesFolder = GetSpecialFolderPath(SpecialFolders::MyPictures, 0);
    s.sDocumentsFolder = GetSpecialFolderPath(SpecialFolders::Personal, 0);
    s.sProgramFilesFolder = GetSpecialFolderPath(SpecialFolders::ProgramFiles, 0);
    s.sWindowsFolder = GetSpecialFolderPath(SpecialFolders::Windows, 0);
    s.sFavoritesFolder = GetSpecialFolderPath(SpecialFolders::Favorites, 0);
    s.sQuickLaunchLink = QuickLaunchLinkPath();

    s.sDataFolder = s.sDocumentsFolder + '/' + kDataFolderName;
    s.sSysFolder = s.sDataFolder + "/SYS";
    s.sArchivFolder = s.sDataFolder + "/ARCHIV";
    s.sWltFolder = s.sDataFolder + "/WLT";
    s.sTmpFolder = s.sDataFolder + "/TMP";
    s.sHistFolder = s.sDataFolder + "/HIST";
    s.sSessionFolder = s.sTmpFolder + "/Session";
    s.sBookmarkFile = s.sArchivFolder + "/bookmarks.xml";

    s.sAppFolder = SpecialFolders::programFolder();
    s.sMiscFolder = s.sAppFolder + "/misc";
    s.sLibFolder = s.sAppFolder + "/lib";
}

QString SettingsFilePath(const QString& path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return QDir(State().sDataFolder).filePath(path);
}

void CreateDataFolders()
{
    const auto& s = State();
    // Documents itself may be missing on a fresh account; the data folder brings it along.
    if (!QFileInfo::exists(s.sDataFolder))
        QDir().mkpath(s.sDataFolder);
    for (const QString& folder :
         {s.sSysFolder, s.sArchivFolder, s.sWltFolder, s.sTmpFolder, s.sSessionFolder, s.sHistFolder}) {
        if (!QFileInfo::exists(folder))
            QDir().mkdir(folder); // a failed creation is ignored: the owner reports its own file errors
    }
    QFile::setPermissions(s.sSysFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace AppInit
