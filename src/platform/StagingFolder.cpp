#include "platform/StagingFolder.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>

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
