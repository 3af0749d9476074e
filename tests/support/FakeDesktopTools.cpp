#include "FakeDesktopTools.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>

#include <utility>

FakeDesktopTools::FakeDesktopTools(const QString& folder, int settingsExit, int mimeExit)
    : m_log(folder + "/tools.log"), m_savedPath(qgetenv("PATH"))
{
    const QString bin = folder + "/bin";
    QDir().mkpath(bin);
    for (const auto& [tool, code] :
         {std::pair{"xdg-settings", settingsExit}, std::pair{"xdg-mime", mimeExit}}) {
        const QString path = bin + '/' + tool;
        writeFile(path, "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> '" + QFile::encodeName(m_log) + "'\n" +
                            (code ? "echo 'no desktop found' >&2\n" : "") + "exit " +
                            QByteArray::number(code) + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", QFile::encodeName(bin) + ':' + m_savedPath);
}

FakeDesktopTools::~FakeDesktopTools()
{
    qputenv("PATH", m_savedPath);
}

QStringList FakeDesktopTools::calls() const
{
    return QString::fromUtf8(readAll(m_log)).split('\n', Qt::SkipEmptyParts);
}
