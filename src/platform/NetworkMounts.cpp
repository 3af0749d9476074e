#include "platform/NetworkMounts.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

constexpr int kQueryTimeoutMs = 10000;
const QString kGio = QStringLiteral("gio");

// gio's questions and reasons in the program's own language, whatever the desktop's.
QProcessEnvironment gioEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return environment;
}

struct GioRun
{
    bool ended = false;
    int exitCode = -1;
    QString output;
    QString errors;
};

GioRun runGio(const QStringList& arguments)
{
    QProcess gio;
    gio.setProcessEnvironment(gioEnvironment());
    gio.start(kGio, arguments);
    GioRun run;
    // A question nobody answers ends at once instead of waiting for input.
    gio.closeWriteChannel();
    run.ended = gio.waitForFinished(kQueryTimeoutMs) && gio.exitStatus() == QProcess::NormalExit;
    if (!run.ended) {
        gio.kill();
        gio.waitForFinished(kQueryTimeoutMs);
    }
    run.exitCode = gio.exitCode();
    run.output = QString::fromUtf8(gio.readAllStandardOutput());
    run.errors = QString::fromUtf8(gio.readAllStandardError());
    return run;
}

QString folderOf(const QString& uri)
{
    const GioRun info = runGio({QStringLiteral("info"), QStringLiteral("--"), uri});
    return info.ended && info.exitCode == 0 ? NetworkMounts::LocalPathOf(info.output) : QString();
}

// Starts gio with the arguments and calls finished with how it ended, its output and its errors;
// questions on its output are answered by the answers.
void startGio(const QStringList& arguments, NetworkMounts::PromptAnswers answers,
              std::function<void(const GioRun&, const NetworkMounts::PromptAnswers&)> finished)
{
    auto* gio = new QProcess;
    auto* pending = new QString;
    auto* state = new NetworkMounts::PromptAnswers(std::move(answers));
    gio->setProcessEnvironment(gioEnvironment());
    QObject::connect(gio, &QProcess::readyReadStandardOutput, gio, [gio, pending, state] {
        *pending += QString::fromUtf8(gio->readAllStandardOutput());
        const QByteArray answer = state->AnswerTo(*pending);
        if (state->givesUp) {
            gio->closeWriteChannel();
        } else if (!answer.isEmpty()) {
            gio->write(answer);
            pending->clear();
        }
    });
    QObject::connect(gio, &QProcess::finished, gio,
                     [gio, pending, state, finished](int exitCode, QProcess::ExitStatus status) {
                         GioRun run;
                         run.ended = status == QProcess::NormalExit;
                         run.exitCode = exitCode;
                         run.output = *pending + QString::fromUtf8(gio->readAllStandardOutput());
                         run.errors = QString::fromUtf8(gio->readAllStandardError());
                         const NetworkMounts::PromptAnswers asked = *state;
                         delete pending;
                         delete state;
                         gio->deleteLater();
                         finished(run, asked);
                     });
    QObject::connect(gio, &QProcess::errorOccurred, gio, [gio](QProcess::ProcessError error) {
        // A program that did not start sends no finished signal of its own.
        if (error == QProcess::FailedToStart)
            Q_EMIT gio->finished(-1, QProcess::CrashExit);
    });
    gio->start(kGio, arguments);
}

QString startFailure(const GioRun& run)
{
    if (!run.ended)
        return QStringLiteral("The program \"gio\" could not be run.");
    const QString reason = NetworkMounts::FailureOf(run.errors);
    return reason.isEmpty() ? QStringLiteral("\"gio\" ended with the exit code %1.").arg(run.exitCode)
                            : reason;
}

} // namespace

QString NetworkMounts::MountingUnavailableReason() const
{
    QString need;
    if (QStandardPaths::findExecutable(kGio).isEmpty()) {
        need = QStringLiteral("GIO's program \"gio\" (the Debian package libglib2.0-bin)");
    } else if (QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                      QStringLiteral("dbus-1/services/org.gtk.vfs.Daemon.service"))
                   .isEmpty()) {
        // gvfs's daemon, which mounts network locations for GIO, is started on the session bus
        // by this service file.
        need = QStringLiteral("gvfs (the Debian packages gvfs-backends and gvfs-fuse)");
    } else if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        need = QStringLiteral("the desktop session's message bus (D-Bus), which this session does not have");
    }
    if (need.isEmpty())
        return {};
    return QStringLiteral("This desktop offers no mounting of network locations: it needs ") + need + '.';
}

QList<NetworkMounts::Location> NetworkMounts::MountedLocations() const
{
    if (!MountingUnavailableReason().isEmpty())
        return {};
    const GioRun listing = runGio({QStringLiteral("mount"), QStringLiteral("-l")});
    if (!listing.ended || listing.exitCode != 0)
        return {};
    QList<Location> locations = NetworkLocationsListed(listing.output);
    for (Location& location : locations)
        location.folder = folderOf(location.uri);
    return locations;
}

void NetworkMounts::Mount(const QString& address, const QString& user, const QString& password,
                          Finished finished)
{
    PromptAnswers answers;
    answers.user = user;
    answers.password = password;
    startGio(MountArguments(address, user.isEmpty()), answers,
             [address, finished](const GioRun& run, const PromptAnswers& asked) {
                 Outcome outcome;
                 // An address mounted before is as good as one mounted now: its folder decides.
                 outcome.folder = folderOf(address);
                 outcome.done = !outcome.folder.isEmpty();
                 if (outcome.done)
                     return finished(outcome);
                 if (asked.givesUp && asked.passwordsAsked > 1)
                     outcome.failure =
                         QStringLiteral("The server did not accept the user name and password.");
                 else if (asked.givesUp)
                     outcome.failure = QStringLiteral("The server asks for a user name and a password.");
                 else if (run.ended && run.exitCode == 0)
                     outcome.failure =
                         QStringLiteral("The location is mounted, but the desktop gives it no folder "
                                        "on this computer (gvfs-fuse is missing).");
                 else
                     outcome.failure = startFailure(run);
                 finished(outcome);
             });
}

void NetworkMounts::Unmount(const QString& uri, Finished finished)
{
    startGio({QStringLiteral("mount"), QStringLiteral("-u"), QStringLiteral("--"), uri}, {},
             [finished](const GioRun& run, const PromptAnswers&) {
                 Outcome outcome;
                 outcome.done = run.ended && run.exitCode == 0;
                 if (!outcome.done)
                     outcome.failure = startFailure(run);
                 finished(outcome);
             });
}

QStringList NetworkMounts::MountArguments(const QString& address, bool anonymous)
{
    QStringList arguments{QStringLiteral("mount")};
    if (anonymous)
        arguments << QStringLiteral("-a");
    // "--" keeps an address that begins with "-" from being read as an option.
    return arguments << QStringLiteral("--") << address;
}

QList<NetworkMounts::Location> NetworkMounts::NetworkLocationsListed(const QString& listing)
{
    static const QRegularExpression mountLine(QStringLiteral(R"(^\s*Mount\(\d+\): (.*) -> (\S+)\s*$)"),
                                              QRegularExpression::MultilineOption);
    QList<Location> locations;
    for (const QRegularExpressionMatch& match : mountLine.globalMatch(listing)) {
        const QString uri = match.captured(2);
        if (!uri.startsWith(QLatin1String("file:")))
            locations.append({match.captured(1), uri, {}});
    }
    return locations;
}

QString NetworkMounts::LocalPathOf(const QString& info)
{
    static const QRegularExpression localPath(QStringLiteral(R"(^local path: (.+)$)"),
                                              QRegularExpression::MultilineOption);
    return localPath.match(info).captured(1);
}

QString NetworkMounts::FailureOf(const QString& errors)
{
    static const QRegularExpression failure(QStringLiteral(R"(^gio: (?:\S+: )?(.+)$)"),
                                            QRegularExpression::MultilineOption);
    QString reason;
    for (const QRegularExpressionMatch& match : failure.globalMatch(errors))
        reason = match.captured(1).trimmed();
    return reason;
}

QByteArray NetworkMounts::PromptAnswers::AnswerTo(const QString& output)
{
    if (givesUp || !output.endsWith(QLatin1String(": ")))
        return {};
    const QString question = output.mid(output.lastIndexOf('\n') + 1);
    if (question.startsWith(QLatin1String("User")))
        return user.toUtf8() + '\n';
    if (question.startsWith(QLatin1String("Domain")))
        return "\n";
    if (question.startsWith(QLatin1String("Password"))) {
        ++passwordsAsked;
        givesUp = password.isEmpty() || passwordsAsked > 1;
        return givesUp ? QByteArray() : password.toUtf8() + '\n';
    }
    return {};
}
