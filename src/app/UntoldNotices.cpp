#include "app/UntoldNotices.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/ShellHelpers.h"
#include "platform/AtomicSave.h"
#include "platform/RegularFile.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QUuid>

#include <algorithm>

namespace AppInit::UntoldNotices {

namespace {

constexpr quint32 kMark = 0x56544E31; // "VTN1"
constexpr auto kVersion = QDataStream::Qt_6_0;

// What makes two notices one: their icon, title and text.
QString Key(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    return QString::number(icon) + u'\n' + title + u'\n' + text;
}

// Whether this start told an ended run's notice the same, which a store has not found again since;
// the finding that matches it is taken.
bool TakeEndedRunsNoticeTold(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    return State().sEndedRunsNoticesTold.removeOne(Key(icon, title, text));
}

QString FilePath()
{
    const QString sys = State().sSysFolder;
    return sys.isEmpty() ? QString() : sys + QStringLiteral("/UntoldNotices.dat");
}

QByteArray Encoded(const QList<KeptNotice>& notices)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kVersion);
    out << kMark << static_cast<quint32>(notices.size());
    for (const KeptNotice& notice : notices)
        out << notice.id << static_cast<qint32>(notice.icon) << notice.title << notice.text;
    return bytes;
}

// False for a file that is not one this code wrote whole.
bool Decode(const QByteArray& bytes, QList<KeptNotice>& notices)
{
    QDataStream in(bytes);
    in.setVersion(kVersion);
    quint32 mark = 0;
    quint32 count = 0;
    in >> mark >> count;
    if (in.status() != QDataStream::Ok || mark != kMark)
        return false;
    for (quint32 i = 0; i < count; ++i) {
        KeptNotice notice;
        qint32 icon = 0;
        in >> notice.id >> icon >> notice.title >> notice.text;
        if (in.status() != QDataStream::Ok)
            return false;
        notice.icon = static_cast<QMessageBox::Icon>(icon);
        notice.kept = true;
        notices.append(notice);
    }
    return in.atEnd();
}

// What the file holds; not usable when it cannot be read or holds no notices this code wrote
// (a folder, a pipe, a device or a loop of links at its place, a file closed to the user, a
// damaged one), which is then never written over. Why, for the start to tell, in notice.
struct Loaded
{
    QList<KeptNotice> notices;
    bool usable = true;
    bool damaged = false; // read, or no file at all: what goes aside unless it is a link
    QString notice;
};

Loaded Load(const QString& path)
{
    if (const std::optional<UnreachableLink> link = LinkOutOfReach(path))
        return {{}, false, false, link->Text()};
    const RegularFile::Contents file = RegularFile::Read(path);
    Loaded loaded;
    if (file.missing())
        return loaded;
    if (file.notAFile() || (file.read() && !Decode(file.bytes, loaded.notices)))
        return {{}, false, true, DamagedFileText(path, QString())};
    if (!file.read())
        return {{}, false, false, UnreadableFileText(path, file.why())};
    return loaded;
}

bool Store(const QString& path, const QList<KeptNotice>& notices)
{
    // Goes with its last notice when it is the program's own file; a link the user made stays
    // and leads to a file that holds none.
    if (notices.isEmpty() && !QFileInfo(path).isSymLink()) {
        KillFile(path);
        return !RegularFile::StandsAt(path);
    }
    AtomicSave save(path);
    if (save.open() && save.write(Encoded(notices)) && save.commit())
        return true;
    LogError(save.errorString(), 0, QStringLiteral("UntoldNotices.Keep()"));
    return false;
}

} // namespace

KeptNotice Keep(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    KeptNotice notice{QUuid::createUuid().toString(QUuid::WithoutBraces), icon, title, text, false};
    // The start told it as an ended run's, and this is the store finding its damage again, left
    // in place: the user has read it once. Nothing is kept for the next start, which finds it itself.
    if (TakeEndedRunsNoticeTold(icon, title, text)) {
        notice.toldAtTheStart = true;
        return notice;
    }
    if (const QString path = FilePath(); !path.isEmpty()) {
        Loaded loaded = Load(path);
        if (!loaded.usable)
            return notice; // told in this run alone
        QList<KeptNotice>& notices = loaded.notices;
        // What an ended run left untold is often found again by the next start (a store still
        // damaged or out of reach): the user reads it once.
        const auto waiting = std::find_if(notices.cbegin(), notices.cend(), [&](const KeptNotice& kept) {
            return kept.icon == icon && kept.title == title && kept.text == text;
        });
        if (waiting != notices.cend())
            return *waiting;
        notice.kept = true;
        notices.append(notice);
        notice.kept = Store(path, notices);
    }
    return notice;
}

QList<KeptNotice> Read(QString* damageNotice)
{
    const QString path = FilePath();
    if (path.isEmpty())
        return {};
    Loaded loaded = Load(path);
    if (!loaded.usable) {
        // What the file held is the user's to mend: only what is damaged or no file at all goes
        // aside, so that the place takes notices again; a link, or a file that cannot be read,
        // stays as it is.
        const QString keptAs = loaded.damaged ? KeepDamagedFile(path) : QString();
        const QString text =
            (keptAs.isEmpty() ? loaded.notice : DamagedFileText(path, keptAs)) +
            (keptAs.isEmpty() ? QStringLiteral(" A notice that cannot be shown at once is not "
                                               "kept for the next start until it is mended.")
                              : QString());
        LogError(text, 0, QStringLiteral("UntoldNotices.Read()"));
        if (damageNotice)
            *damageNotice = text;
    }
    for (KeptNotice& notice : loaded.notices)
        notice.ofAnEndedRun = true;
    return loaded.notices;
}

bool Waiting(const KeptNotice& notice)
{
    if (notice.toldAtTheStart)
        return false;
    if (!notice.kept)
        return true;
    const QList<KeptNotice> notices = Load(FilePath()).notices;
    return std::any_of(notices.begin(), notices.end(),
                       [&notice](const KeptNotice& other) { return other.id == notice.id; });
}

void Told(const KeptNotice& notice)
{
    if (notice.ofAnEndedRun)
        State().sEndedRunsNoticesTold.append(Key(notice.icon, notice.title, notice.text));
    if (!notice.kept)
        return;
    const QString path = FilePath();
    QList<KeptNotice> notices = Load(path).notices;
    if (notices.removeIf([&notice](const KeptNotice& other) { return other.id == notice.id; }) > 0)
        Store(path, notices);
}

} // namespace AppInit::UntoldNotices
