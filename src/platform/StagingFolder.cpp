#include "platform/StagingFolder.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file whose lock tells that a running program uses the folder.
constexpr char kLockName[] = ".staging.lock";

// The regular files in the folder go (the fetched ones and the lock file), then the folder when
// nothing else is left in it.
void RemoveFolderAndFiles(const QByteArray& folder)
{
    for (const QByteArray& name : RegularFile::NamesIn(QFile::decodeName(folder)))
        RegularFile::RemoveFileItself(QFile::decodeName(folder + '/' + name));
    ::rmdir(folder.constData());
}

// Moves the file to the place unless something is there already: 0, else the error (EEXIST for a
// taken name). Not every file system takes the rename's "replace nothing" (EINVAL): a hard link
// fails just as well on a taken name.
int MoveReplacingNothing(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

} // namespace

StagingFolder::StagingFolder(const QString& parent, const QString& prefix) : m_parent(parent)
{
    QByteArray pattern = QFile::encodeName(QDir(parent).filePath(prefix + QStringLiteral("XXXXXX")));
    if (parent.isEmpty() || !::mkdtemp(pattern.data()))
        return;
    const QByteArray lockName = pattern + '/' + kLockName;
    const int lock = ::open(lockName.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        if (lock >= 0)
            ::close(lock);
        RemoveFolderAndFiles(pattern);
        return;
    }
    m_lock = lock;
    m_path = QFile::decodeName(pattern);
}

StagingFolder::~StagingFolder()
{
    if (!isValid())
        return;
    // Removed while still locked: a start sweeping meanwhile leaves it.
    RemoveFolderAndFiles(QFile::encodeName(m_path));
    ::close(m_lock);
}

void StagingFolder::RemoveLeftovers(const QString& parent, const QString& prefix)
{
    if (parent.isEmpty() || prefix.isEmpty())
        return;
    const QByteArray encodedParent = QFile::encodeName(parent);
    const QByteArray encodedPrefix = QFile::encodeName(prefix);
    for (const QByteArray& name : RegularFile::NamesIn(parent)) {
        if (!name.startsWith(encodedPrefix))
            continue;
        const QByteArray folder = encodedParent + '/' + name;
        struct stat info = {};
        // Another user's program (a shared temporary folder) and a link are never looked into.
        if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        const QByteArray lockName = folder + '/' + kLockName;
        const int lock = ::open(lockName.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (lock < 0) {
            // Only an empty one: what an older version fetched there may still be on its way.
            ::rmdir(folder.constData());
            continue;
        }
        // Held by a running program: its files are on their way.
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0)
            RemoveFolderAndFiles(folder);
        ::close(lock);
    }
}

QString StagingFolder::keepInParent(const QString& fetched, const QString& name) const
{
    if (!isValid() || name.isEmpty())
        return {};
    // "data.tar.gz" takes its number before ".tar.gz"; ".profile" after the whole name.
    const QFileInfo named(name);
    const bool hasBase = !named.baseName().isEmpty() && !named.completeSuffix().isEmpty();
    const QString base = hasBase ? named.baseName() : name;
    const QString suffix = hasBase ? u'.' + named.completeSuffix() : QString();
    // Enough for any folder a user keeps; a name taken that often is a folder filled on purpose.
    constexpr int kTries = 1000;
    for (int n = 1; n <= kTries; ++n) {
        const QString kept =
            QDir(m_parent).filePath(n == 1 ? name : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
        const int error = MoveReplacingNothing(QFile::encodeName(fetched), QFile::encodeName(kept));
        if (error == 0)
            return kept;
        if (error != EEXIST)
            return {};
    }
    return {};
}
