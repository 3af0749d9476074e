/*
 * Puts on disk, under the current HOME, what an earlier run would have left, and reads folders
 * back for comparison. presetAbnormalEnd builds on presetSettings, which must run first because it
 * fills the folder paths the session is then written to.
 */
#include "StartupTestSupport.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "history/CSessionManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace StartupTest {

QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // Only what isFile() accepts is opened, so a pipe cannot block the read; anything else, an
        // unreadable file included, is recorded as "<dir>".
        files.insert(QDir(folder).relativeFilePath(path),
                     it.fileInfo().isFile() && file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                              : QByteArray("<dir>"));
    }
    return files;
}

void presetSettings(const std::function<void(Prefer&, PreferExt&)>& change)
{
    AppInit::ResetModuleState();
    AppInit::FillFolderPaths();
    AppInit::CreateDataFolders();
    AppInit::LoadResStrings();
    Prefer prefer;
    PreferExt preferExt(prefer);
    prefer.LoadPref();
    preferExt.LoadPrefExt();
    // Runs after both loads, which could otherwise overwrite the change, and before both saves.
    change(prefer, preferExt);
    prefer.SavePref();
    preferExt.SavePrefExt();
}

void presetAbnormalEnd(const std::function<void(Prefer&, PreferExt&)>& change)
{
    presetSettings([&change](Prefer& prefer, PreferExt& preferExt) {
        // Set before the caller's change, which can therefore still override the mark.
        preferExt.setSessionReload(kTrue);
        change(prefer, preferExt);
    });
    CSessionManager sessions;
    sessions.setSessionFolder(AppInit::State().sSessionFolder);
    sessions.AddItem("7", "http://last.test/", "Last", false, false);
    AppInit::WriteSessionLog("Session running...", "");
}

} // namespace StartupTest
