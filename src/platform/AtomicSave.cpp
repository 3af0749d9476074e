#include "platform/AtomicSave.h"

#include "platform/RegularFile.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kTemporaryMark[] = ".vtsave-";
constexpr int kRandomLetters = 6;

QString RandomLetters()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString letters;
    for (int i = 0; i < kRandomLetters; ++i)
        letters += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return letters;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True while the descriptor's file still has the name: a file renamed or removed meanwhile is
// not the one the name stands for.
bool StillNamed(int fd, const QByteArray& name)
{
    struct stat opened = {};
    struct stat named = {};
    return ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 && SameFile(opened, named);
}

mode_t ModeOf(QFileDevice::Permissions permissions)
{
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR},  {QFileDevice::WriteOwner, S_IWUSR},
        {QFileDevice::ExeOwner, S_IXUSR},   {QFileDevice::ReadGroup, S_IRGRP},
        {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH},  {QFileDevice::WriteOther, S_IWOTH},
        {QFileDevice::ExeOther, S_IXOTH},
    };
    mode_t mode = 0;
    for (const auto& [permission, bit] : bits) {
        if (permissions.testFlag(permission))
            mode |= bit;
    }
    return mode;
}

// Where the mark ".vtsave-" of a temporary file's name begins: after the name of the file it
// saves, before the six random letters or digits that end it; -1 when the name has no such end.
qsizetype TemporaryMarkAt(const QString& name)
{
    const qsizetype at = name.size() - kRandomLetters - qsizetype(sizeof kTemporaryMark - 1);
    if (at < 0 || !QStringView(name).sliced(at).startsWith(QLatin1String(kTemporaryMark)))
        return -1;
    const bool randomEnd = std::all_of(name.cend() - kRandomLetters, name.cend(),
                                       [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
    return randomEnd ? at : -1;
}

// Removes the file of the name when it is what a killed job left: never through a link, never a folder or a
// device, never a file with a second hard link (a name of the user's for it), and only while nobody holds
// the save's lock, which its save keeps until the file has its name or is gone.
void RemoveIfLeftover(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info = {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, name))
        ::unlink(name.constData());
    ::close(fd);
}

// Removes the files of the folder whose names isLeftoverName takes for what a killed save left
// (RemoveIfLeftover).
void RemoveLeftovers(const QString& folder, const std::function<bool(const QString&)>& isLeftoverName)
{
    const QByteArray encodedFolder = QFile::encodeName(folder);
    for (const QByteArray& name : RegularFile::NamesIn(folder)) {
        if (isLeftoverName(QFile::decodeName(name)))
            RemoveIfLeftover(encodedFolder + '/' + name);
    }
}

} // namespace

AtomicSave::AtomicSave(const QString& path) : m_path(path) {}

AtomicSave::~AtomicSave()
{
    cancel();
}

QString AtomicSave::targetPath(const QString& path)
{
    QFileInfo file(path);
    // The system's own limit on links followed in one path.
    constexpr int kDeepestLink = 40;
    for (int depth = 0; depth < kDeepestLink && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.filePath();
}

bool AtomicSave::isTemporaryName(const QString& fileName, const QString& name)
{
    return name.startsWith(fileName) && TemporaryMarkAt(name) == fileName.size();
}

bool AtomicSave::isAnyTemporaryName(const QString& name)
{
    return TemporaryMarkAt(name) > 0;
}

void AtomicSave::removeInterruptedSaves(const QString& path)
{
    const QFileInfo file(path);
    RemoveLeftovers(file.absolutePath(),
                    [&file](const QString& name) { return isTemporaryName(file.fileName(), name); });
}

void AtomicSave::removeInterruptedSavesIn(const QString& folder)
{
    RemoveLeftovers(folder, isAnyTemporaryName);
}

void AtomicSave::removeLeftover(const QString& path)
{
    RemoveIfLeftover(QFile::encodeName(path));
}

bool AtomicSave::open()
{
    cancel();
    m_error.clear();
    m_target = targetPath(m_path);
    const QByteArray target = QFile::encodeName(m_target);
    struct stat present = {};
    const bool exists = ::stat(target.constData(), &present) == 0;
    if (!exists && errno != ENOENT)
        return fail(qt_error_string(errno));
    if (exists && S_ISDIR(present.st_mode))
        return fail(qt_error_string(EISDIR));
    // A pipe, a device or a socket a link leads to is no file of the program's: the rename would
    // put a file in the place of the system's own (a link to /dev/zero) or of what another
    // program reads. One standing at the path itself is replaced as a damaged file is.
    if (exists && !S_ISREG(present.st_mode) && m_target != m_path)
        return fail(QStringLiteral("\"%1\" is no regular file").arg(m_target));
    if (exists && ::access(target.constData(), W_OK) != 0)
        return fail(qt_error_string(errno));
    // Only beside a file that stands at the path itself: the folder a link leads to is the
    // user's, where a file named like a leftover may be one of theirs.
    if (m_target == m_path)
        removeInterruptedSaves(m_target);
    // Readable by nobody else until it has the present file's permissions.
    if (!makeTemporary(m_target, exists ? 0600 : 0666))
        return false;
    if (exists && ::fchmod(m_file.handle(), present.st_mode & 07777) != 0) {
        fail(qt_error_string(errno));
        cancel();
        return false;
    }
    return true;
}

bool AtomicSave::openNew()
{
    cancel();
    m_error.clear();
    m_target.clear();
    removeInterruptedSaves(m_path);
    return makeTemporary(m_path, 0600);
}

bool AtomicSave::makeTemporary(const QString& beside, int mode)
{
    // Far more than a random name ever needs: something else is wrong then.
    constexpr int kMostAttempts = 100;
    for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
        const QString temporary = beside + QLatin1String(kTemporaryMark) + RandomLetters();
        const QByteArray name = QFile::encodeName(temporary);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              static_cast<mode_t>(mode));
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return fail(qt_error_string(errno));
        // A save elsewhere may have taken it for a leftover between its making and the lock.
        if (::flock(fd, LOCK_EX) != 0 || !StillNamed(fd, name)) {
            ::close(fd);
            continue;
        }
        if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            ::unlink(name.constData());
            return fail(m_file.errorString());
        }
        m_temporary = temporary;
        return true;
    }
    return fail(QStringLiteral("No temporary file could be made beside the file."));
}

bool AtomicSave::write(const QByteArray& bytes)
{
    return m_file.write(bytes) == bytes.size() || fail(m_file.errorString());
}

bool AtomicSave::setPermissions(QFileDevice::Permissions permissions)
{
    if (!m_file.isOpen() || ::fchmod(m_file.handle(), ModeOf(permissions)) != 0)
        return fail(qt_error_string(m_file.isOpen() ? errno : EBADF));
    return true;
}

bool AtomicSave::syncToDisk()
{
    if (!m_file.isOpen())
        return fail(m_error.isEmpty() ? qt_error_string(EBADF) : m_error);
    if (m_file.error() != QFileDevice::NoError || !m_file.flush())
        return fail(m_file.errorString());
    if (::fsync(m_file.handle()) != 0)
        return fail(qt_error_string(errno));
    return true;
}

bool AtomicSave::commit()
{
    const bool renamed = syncToDisk() && (::rename(QFile::encodeName(m_temporary).constData(),
                                                   QFile::encodeName(m_target).constData()) == 0 ||
                                          fail(qt_error_string(errno)));
    if (!renamed) {
        cancel();
        return false;
    }
    m_temporary.clear();
    m_file.close();
    return true;
}

AtomicSave::NewName AtomicSave::commitAsNew(const QString& path)
{
    if (!syncToDisk()) {
        cancel();
        return NewName::Failed;
    }
    const int error = renameWithoutReplacing(m_temporary, path);
    if (error == EEXIST)
        return NewName::Taken;
    if (error != 0) {
        fail(qt_error_string(error));
        cancel();
        return NewName::Failed;
    }
    m_temporary.clear();
    m_file.close();
    return NewName::Given;
}

int AtomicSave::renameWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray fromName = QFile::encodeName(from);
    const QByteArray toName = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, fromName.constData(), AT_FDCWD, toName.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    int error = errno;
    // A file system that cannot rename without replacing makes the name with a second link.
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP)
        error = ::link(fromName.constData(), toName.constData()) == 0 ? 0 : errno;
    if (error == 0)
        ::unlink(fromName.constData());
    return error;
}

void AtomicSave::cancel()
{
    if (!m_temporary.isEmpty())
        ::unlink(QFile::encodeName(m_temporary).constData());
    m_temporary.clear();
    m_file.close();
}

QString AtomicSave::errorString() const
{
    // A writer that went through device() finds its failure in the file.
    return m_error.isEmpty() && m_file.error() != QFileDevice::NoError ? m_file.errorString() : m_error;
}

bool AtomicSave::fail(const QString& reason)
{
    m_error = reason;
    return false;
}
