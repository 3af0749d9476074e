/*
 * Sets up a desktop of plain files and shell scripts in one folder, so that code which calls
 * xdg-settings and xdg-mime can be tested without touching the user's real defaults. The
 * constructor writes the two scripts and points the process's PATH and XDG_DATA_DIRS at the
 * folder; the destructor restores both. Scripts and methods share state only through files: the
 * defaults, the call log, the hold file and the arguments each added program received.
 */
#include "FakeDesktopTools.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>

#include <utility>

namespace {

void makeExecutable(const QString& path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Single quotes keep spaces and $ in the path from the shell; the path itself must hold no single
// quote.
QByteArray quoted(const QString& path)
{
    return '\'' + QFile::encodeName(path) + '\'';
}

} // namespace

FakeDesktopTools::FakeDesktopTools(const QString& folder, int settingsExit, int mimeExit)
    : m_folder(folder), m_log(folder + "/tools.log"), m_hold(folder + "/hold"), m_savedPath(qgetenv("PATH")),
      m_savedDataDirs(qgetenv("XDG_DATA_DIRS")), m_hadDataDirs(qEnvironmentVariableIsSet("XDG_DATA_DIRS"))
{
    const QString bin = folder + "/bin";
    QDir().mkpath(bin);
    QDir().mkpath(folder + "/share/applications");
    QDir().mkpath(folder + "/defaults");
    // The defaults live as one file per type in folder/defaults, holding the launcher's name.
    const QByteArray defaults = quoted(folder + "/defaults/");
    // The shell works this out at run time, so a script must set t before using it. For text/html
    // the file is defaults/text_html, the same name addProgram and defaultFor build.
    const QByteArray typeFile = defaults + "\"$(printf %s \"$t\" | tr / _)\"";
    // A code of 0 adds nothing and the script runs on. Any other code ends it before its branch
    // that writes defaults, while queries, answered earlier, still succeed.
    const auto failingWith = [](int code) {
        return code ? QByteArray("echo 'no desktop found' >&2\nexit ") + QByteArray::number(code) + '\n'
                    : QByteArray();
    };
    // xdg-mime names the default of a type, and sets one for its types as the real one does.
    const QByteArray mime =
        "if [ \"$1 $2\" = 'query default' ]; then t=$3; [ -f " + typeFile + " ] && cat " + typeFile +
        "; exit 0; fi\n" + failingWith(mimeExit) +
        "if [ \"$1\" = default ]; then l=$2; shift 2; for t in \"$@\"; do echo \"$l\" > " + typeFile +
        "; done; fi\nexit 0\n";
    // xdg-settings names the browser as the generic desktop does, by the handler of http links.
    const QByteArray settings =
        "if [ \"$1\" = set ]; then while [ -e " + quoted(m_hold) +
        " ]; do sleep 0.05; done; fi\n"
        "if [ \"$1 $2\" = 'get default-web-browser' ]; then t=x-scheme-handler/http; [ -f " +
        typeFile + " ] && cat " + typeFile + "; exit 0; fi\n" + failingWith(settingsExit) +
        "if [ \"$1 $2\" = 'set default-web-browser' ]; then for t in x-scheme-handler/http "
        "x-scheme-handler/https; do echo \"$3\" > " +
        typeFile + "; done; fi\nexit 0\n";
    for (const auto& [tool, body] : {std::pair{"xdg-settings", settings}, std::pair{"xdg-mime", mime}}) {
        const QString path = bin + '/' + tool;
        // The call is logged before the body runs, so held and failing calls show up in the log
        // too.
        writeFile(path, "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> " + quoted(m_log) + "\n" + body);
        makeExecutable(path);
    }
    // The folder comes first so that its scripts win; the rest of PATH still supplies cat, tr and
    // sleep.
    qputenv("PATH", QFile::encodeName(bin) + ':' + m_savedPath);
    qputenv("XDG_DATA_DIRS", dataFoldersWithoutSystemLaunchers());
}

FakeDesktopTools::~FakeDesktopTools()
{
    // A "set" call still waiting on the hold file would otherwise go on polling.
    release();
    qputenv("PATH", m_savedPath);
    // qgetenv gives an empty value for an unset variable as well, hence the separate flag.
    if (m_hadDataDirs)
        qputenv("XDG_DATA_DIRS", m_savedDataDirs);
    else
        qunsetenv("XDG_DATA_DIRS");
}

// Mirrors each system data folder through links to everything but "applications", so only
// launchers from addProgram are found there. With /usr/local/share:/usr/share the result is share,
// system0 and system1, all inside the folder.
QByteArray FakeDesktopTools::dataFoldersWithoutSystemLaunchers() const
{
    const QString system = m_savedDataDirs.isEmpty() ? QStringLiteral("/usr/local/share:/usr/share")
                                                     : QFile::decodeName(m_savedDataDirs);
    QByteArray folders = QFile::encodeName(m_folder + "/share");
    int n = 0;
    for (const QString& original : system.split(':', Qt::SkipEmptyParts)) {
        const QString copy = m_folder + "/system" + QString::number(n++);
        QDir().mkpath(copy);
        const QStringList entries = QDir(original).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            if (entry != QLatin1String("applications"))
                QFile::link(original + '/' + entry, copy + '/' + entry);
        }
        folders += ':' + QFile::encodeName(copy);
    }
    return folders;
}

// The program's script writes its arguments to a .part file and then renames it, so argumentsOf
// never reads a half-written list.
void FakeDesktopTools::addProgram(const QString& name, const QString& mimeType, bool isDefault, Start start)
{
    const QString program = programPath(name);
    const QByteArray arguments = QFile::encodeName(m_folder + '/' + name + ".arguments");
    writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + arguments + ".part' && mv '" + arguments +
                           ".part' '" + arguments + "'\n");
    makeExecutable(program);
    const QString launcher = name + ".desktop";
    writeFile(m_folder + "/share/applications/" + launcher,
              "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() +
                  "\nExec=" + QFile::encodeName(program) + " %u\nMimeType=" + mimeType.toUtf8() + ";\n" +
                  (start == Start::InTerminal ? "Terminal=true\n" : "Terminal=false\n"));
    if (isDefault)
        writeFile(m_folder + "/defaults/" + QString(mimeType).replace('/', '_'), launcher.toUtf8() + "\n");
}

// Only "xdg-settings set" waits while this file exists; "get" still answers at once.
void FakeDesktopTools::holdSettings()
{
    writeFile(m_hold, {});
}

void FakeDesktopTools::release()
{
    QFile::remove(m_hold);
}

QString FakeDesktopTools::programPath(const QString& name) const
{
    return m_folder + "/bin/" + name;
}

QStringList FakeDesktopTools::argumentsOf(const QString& name) const
{
    const QString path = m_folder + '/' + name + ".arguments";
    if (!QFile::exists(path))
        return {};
    QStringList lines = QString::fromUtf8(readAll(path)).split('\n');
    // "a\nb\n" splits into a, b and an empty string. Only that last one goes, so empty arguments
    // the program really received are kept.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList FakeDesktopTools::calls() const
{
    return QString::fromUtf8(readAll(m_log)).split('\n', Qt::SkipEmptyParts);
}

QStringList FakeDesktopTools::changes() const
{
    QStringList changing = calls();
    changing.removeIf([](const QString& call) {
        return call.startsWith(QLatin1String("xdg-settings get ")) ||
               call.startsWith(QLatin1String("xdg-mime query "));
    });
    return changing;
}

QString FakeDesktopTools::defaultFor(const QString& mimeType) const
{
    const QString path = m_folder + "/defaults/" + QString(mimeType).replace('/', '_');
    return QFile::exists(path) ? QString::fromUtf8(readAll(path)).trimmed() : QString();
}
