#include "StartupTestSupport.h"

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
        files.insert(QDir(folder).relativeFilePath(path),
                     it.fileInfo().isFile() && file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                              : QByteArray("<dir>"));
    }
    return files;
}

} // namespace StartupTest
