#include "platform/NetworkMounts.h"

#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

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
using GioFinished = std::function<void(const GioRun&, const NetworkMounts::PromptAnswers&)>;

// Starts gio with the arguments and calls finished, from the event loop, with how it ended, its
// output and its errors; questions on its output are answered by the answers.
QProcess* startGio(const QStringList& arguments, NetworkMounts::PromptAnswers answers, GioFinished finished)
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
    return gio;
}

// Asks gio a question: nothing is typed at it, so a question of its own ends it at once, and one
// that has not answered within the limit (a stale share) is ended.
void askGio(const QStringList& arguments, std::function<void(const GioRun&)> answered)
{
    QProcess* gio = startGio(
        arguments, {}, [answered](const GioRun& run, const NetworkMounts::PromptAnswers&) { answered(run); });
    gio->closeWriteChannel();
    QTimer::singleShot(kQueryTimeoutMs, gio, [gio] { gio->kill(); });
}

// The address's folder on this computer; empty when it has none (not mounted, no answer).
void askFolderOf(const QString& uri, std::function<void(const QString&)> answered)
{
    askGio({QStringLiteral("info"), QStringLiteral("--"), uri}, [answered](const GioRun& info) {
        answered(info.ended && info.exitCode == 0 ? NetworkMounts::LocalPathOf(info.output) : QString());
    });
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

void NetworkMounts::ListMountedLocations(QObject* context, Listed listed)
{
    AskMountedLocations([self = QPointer<QObject>(&m_lifetime), this, receiver = QPointer<QObject>(context),
                         listed](const QList<Location>& locations) {
        if (!self)
            return;
        m_lastTold = locations;
        if (receiver)
            listed(locations);
    });
}

void NetworkMounts::AskMountedLocations(Listed told) const
{
    if (!MountingUnavailableReason().isEmpty()) {
        QTimer::singleShot(0, [told] { told({}); });
        return;
    }
    askGio({QStringLiteral("mount"), QStringLiteral("-l")}, [told](const GioRun& listing) {
        if (!listing.ended || listing.exitCode != 0)
            return told({});
        auto locations = std::make_shared<QList<Location>>(NetworkLocationsListed(listing.output));
        if (locations->isEmpty())
            return told({});
        // Every location's folder is asked at once; the list goes out when the last has answered.
        auto unanswered = std::make_shared<qsizetype>(locations->size());
        for (qsizetype i = 0; i < locations->size(); ++i) {
            askFolderOf(locations->at(i).uri, [told, locations, unanswered, i](const QString& folder) {
                (*locations)[i].folder = folder;
                if (--*unanswered == 0)
                    told(*locations);
            });
        }
    });
}

void NetworkMounts::Mount(const QString& address, const QString& user, const QString& password,
                          Finished finished)
{
    PromptAnswers answers;
    answers.user = user;
    answers.password = password;
    startGio(MountArguments(address, user.isEmpty()), answers,
             [address, finished](const GioRun& run, const PromptAnswers& asked) {
                 // An address mounted before is as good as one mounted now: its folder decides.
                 askFolderOf(address, [run, asked, finished](const QString& folder) {
                     Outcome outcome;
                     outcome.folder = folder;
                     outcome.done = !folder.isEmpty();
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
