/*
 * Names a media window's temporary page and playlist after its handle, and saves the page in one
 * go.
 */
#include "media/MediaPageFiles.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "platform/AtomicSave.h"

namespace MediaPageFiles {

QString CreateWMPFilename(qint64 nhwnd)
{
    return AppInit::State().sTmpFolder + '/' + QString::number(nhwnd) + ".htm";
}

QString PlaylistFilename(qint64 nhwnd)
{
    return AppInit::State().sTmpFolder + '/' + QString::number(nhwnd) + ".wpl";
}

bool WriteWMPDocToFile(const QString& sDoc, const QString& sFilename)
{
    AtomicSave file(sFilename);
    // The chain stops at the first step that fails, so errorString() is asked right after that
    // step.
    if (!file.open() || !file.write(sDoc.toUtf8()) || !file.commit()) {
        AppInit::LogError(file.errorString(), 0, QStringLiteral("MDIForm_WriteWMPDocToFile()"));
        return false;
    }
    AppInit::LogWmpTempFile(sFilename);
    return true;
}

} // namespace MediaPageFiles
