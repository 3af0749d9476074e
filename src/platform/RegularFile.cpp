/*
 * Looks at, reads, removes and moves aside files by path, telling regular files from folders,
 * pipes, sockets and devices. Read and ReadStart share ReadUpTo, which checks the kind both before
 * and after opening and returns a Contents whose why() words the failure. KindAt and the reading
 * functions follow symbolic links, while StandsAt, IsFileItself and RemoveFileItself look at the
 * path's own entry.
 */
#include "platform/RegularFile.h"

#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

Kind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::File;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISFIFO(mode))
        return Kind::Pipe;
    if (S_ISSOCK(mode))
        return Kind::Socket;
    // Character and block devices end here, with anything else not named above.
    return Kind::Device;
}

// Uses MiB only for exact multiples: 2097152 gives "2 MiB", while 1500000 stays "1500000 bytes".
QString SizeText(qint64 bytes)
{
    constexpr qint64 kMiB = 1024 * 1024;
    if (bytes >= kMiB && bytes % kMiB == 0)
        return QStringLiteral("%1 MiB").arg(bytes / kMiB);
    return QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace

QString Contents::why() const
{
    if (notAFile())
        return QStringLiteral("it is %1, not a file").arg(NameOf(kind));
    if (tooLarge)
        return QStringLiteral("it is larger than %1").arg(SizeText(bound));
    if (error != 0)
        return qt_error_string(error);
    return {};
}

Kind KindAt(const QString& path)
{
    struct stat info = {};
    // stat follows links, so a link whose target is away is Nothing here, although StandsAt finds
    // it.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return Kind::Nothing;
    return KindOf(info.st_mode);
}

bool StandsAt(const QString& path)
{
    struct stat info = {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool IsFileItself(const QString& path)
{
    struct stat info = {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0 &&
           S_ISREG(info.st_mode);
}

Removal RemoveFileItself(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT ? Removal{} : Removal{Removal::Outcome::Failed, errno};
    // A link counts as no regular file even when it leads to one, so it is kept.
    if (!S_ISREG(info.st_mode))
        return {Removal::Outcome::Kept, 0};
    // A file that someone else removed since the lstat is gone all the same and counts as removed.
    if (::unlink(name.constData()) == 0 || errno == ENOENT)
        return {Removal::Outcome::Removed, 0};
    return {Removal::Outcome::Failed, errno};
}

QString MoveAside(const QString& path, int* error)
{
    const QByteArray name = QFile::encodeName(path);
    int failure = ENOENT;
    // Tries "x.damaged", then "x.damaged-2" and so on up to 999. If nothing stands at the path,
    // the loop does not run and the error stays ENOENT.
    for (int n = 1; n < 1000 && StandsAt(path); ++n) {
        const QString aside =
            path + QStringLiteral(".damaged") + (n > 1 ? '-' + QString::number(n) : QString());
        const QByteArray asideName = QFile::encodeName(aside);
        // With RENAME_NOREPLACE the test for a free name and the rename are one step. A taken name
        // fails with EEXIST, so a file set aside earlier is kept and the next number is tried.
        if (::renameat2(AT_FDCWD, name.constData(), AT_FDCWD, asideName.constData(), RENAME_NOREPLACE) == 0)
            return aside;
        failure = errno;
        // A file system that cannot rename without replacing: the name is looked at first.
        if ((failure == EINVAL || failure == ENOSYS || failure == EOPNOTSUPP) && !StandsAt(aside)) {
            if (::rename(name.constData(), asideName.constData()) == 0)
                return aside;
            failure = errno;
        }
        // Other errors, such as a missing permission, would meet the next name as well, so the
        // search ends.
        if (failure != EEXIST && failure != EINVAL && failure != ENOSYS && failure != EOPNOTSUPP)
            break;
    }
    if (error)
        *error = failure;
    return {};
}

// Names stay raw bytes, since one that is not valid in the file name encoding would not survive a
// QString. A folder that cannot be opened gives an empty list, like an empty one.
QList<QByteArray> NamesIn(const QString& folder)
{
    QList<QByteArray> names;
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(listing);
    return names;
}

QString NameOf(Kind kind)
{
    switch (kind) {
    case Kind::Nothing:
        return QStringLiteral("nothing");
    case Kind::File:
        return QStringLiteral("a file");
    case Kind::Folder:
        return QStringLiteral("a folder");
    case Kind::Pipe:
        return QStringLiteral("a named pipe");
    case Kind::Device:
        return QStringLiteral("a device");
    case Kind::Socket:
        return QStringLiteral("a socket");
    }
    return {};
}

namespace {

// Reads up to largest bytes of the regular file at the path; more than that makes it too large
// unless only its start is asked for.
Contents ReadUpTo(const QString& path, qint64 largest, bool startOnly)
{
    Contents contents;
    contents.bound = largest;
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    // Looked at before it is opened: opening a device may already act on it.
    if (path.isEmpty() || ::stat(name.constData(), &info) != 0) {
        contents.error = path.isEmpty() ? ENOENT : errno;
        return contents;
    }
    contents.kind = KindOf(info.st_mode);
    if (contents.kind != Kind::File)
        return contents;
    // O_NONBLOCK keeps the open from waiting if a pipe has taken the file's place, and O_NOCTTY
    // keeps a terminal from becoming the process's own.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        contents.error = errno;
        if (contents.error == ENOENT)
            contents.kind = Kind::Nothing; // gone meanwhile
        return contents;
    }
    const auto closeDescriptor = qScopeGuard([descriptor] { ::close(descriptor); });
    // What was opened may no longer be what was looked at.
    if (::fstat(descriptor, &info) != 0) {
        contents.error = errno;
        return contents;
    }
    contents.kind = KindOf(info.st_mode);
    if (contents.kind != Kind::File)
        return contents;
    // Refuses by the stated size first, which saves reading a large file only to drop it.
    if (!startOnly && info.st_size > largest) {
        contents.tooLarge = true;
        return contents;
    }
    // Read to its end rather than to its stated size: a file of the system's (/proc) states none,
    // and one that grows meanwhile is caught by the bound.
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(std::min<qint64>(info.st_size, largest)) + 1);
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        // Bytes read before an error are not handed out; contents.bytes is set only once the loop
        // has ended normally.
        if (got < 0) {
            contents.error = errno;
            return contents;
        }
        if (got == 0)
            break;
        // With a bound of 100, 90 bytes held and 20 more read, ReadStart takes 10 and stops, while
        // Read gives up. Exactly 100 bytes pass.
        if (bytes.size() + got > largest) {
            if (startOnly) {
                bytes.append(chunk, static_cast<qsizetype>(largest - bytes.size()));
                break;
            }
            contents.tooLarge = true;
            return contents;
        }
        bytes.append(chunk, got);
    }
    contents.bytes = std::move(bytes);
    return contents;
}

} // namespace

Contents Read(const QString& path, qint64 largest)
{
    return ReadUpTo(path, largest, false);
}

Contents ReadStart(const QString& path, qint64 count)
{
    return ReadUpTo(path, count, true);
}

} // namespace RegularFile
