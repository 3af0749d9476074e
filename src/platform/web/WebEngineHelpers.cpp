#include "WebEngineHelpers.h"

#include <QByteArray>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>

namespace WebEngineHelpers {

namespace {

constexpr char kEngineSwitches[] = "QTWEBENGINE_CHROMIUM_FLAGS";

// The engine's switches that name a program each kind of helper is started through: the zygote
// (which forks the pages' processes), the GPU process and the utility processes.
constexpr const char* kLaunchers[] = {"--zygote-cmd-prefix", "--gpu-launcher", "--utility-cmd-prefix"};

} // namespace

void StartInTheirOwnSession()
{
    // A helper is started without a fork of its own launcher: setsid gives a process that leads no
    // process group (as the engine starts its helpers) its new session and runs the helper in it,
    // under the process number the engine knows.
    const QString setsid = QStandardPaths::findExecutable(QStringLiteral("setsid"));
    // The engine splits a launcher at blanks.
    if (setsid.isEmpty() || setsid.contains(u' '))
        return;
    QString switches = qEnvironmentVariable(kEngineSwitches);
    for (const char* launcher : kLaunchers) {
        const QString name = QString::fromLatin1(launcher);
        const QStringList given = switches.split(u' ', Qt::SkipEmptyParts);
        const bool named = std::any_of(given.cbegin(), given.cend(),
                                       [&name](const QString& word) { return word.startsWith(name + u'='); });
        if (!named)
            switches += (switches.isEmpty() ? QString() : QStringLiteral(" ")) + name + u'=' + setsid;
    }
    qputenv(kEngineSwitches, switches.toLocal8Bit());
}

} // namespace WebEngineHelpers
