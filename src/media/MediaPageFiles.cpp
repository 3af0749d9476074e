#include "media/MediaPageFiles.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"

#include <QSaveFile>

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
    QSaveFile file(sFilename);
    const QByteArray bytes = sDoc.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        AppInit::LogError(file.errorString(), 0, QStringLiteral("MDIForm_WriteWMPDocToFile()"));
        return false;
    }
    AppInit::LogWmpTempFile(sFilename);
    return true;
}

} // namespace MediaPageFiles
