#include "app/ShellHelpers.h"

#include "app/AppError.h"
#include "app/TextHelpers.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicSave.h"
#include "platform/DesktopIntegration.h"
#include "platform/RegularFile.h"
#include "platform/SpecialFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace AppInit {

QString GetSpecialFolderPath(int csidl, int /*flags*/)
{
    return SpecialFolders::path(csidl);
}

QByteArray GetSpecialFolderPidl(int /*csidl*/)
{
    return {};
}

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool IsReadDenied(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), R_OK) != 0 && errno == EACCES;
}

void RenameFolder(const QString& oldPath, const QString& newPath)
{
    // rename(2) would replace an empty target folder; the shell's move never does.
    if (QFileInfo::exists(newPath) || !QFileInfo(oldPath).isDir())
        return;
    QDir().rename(oldPath, newPath);
}

QString UnreachableLink::Text() const
{
    if (loop)
        return QStringLiteral("The file \"%1\" cannot be reached: it is a loop of links.")
            .arg(QDir::toNativeSeparators(link));
    return QStringLiteral("The file \"%1\" cannot be reached: it is a link to \"%2\", which %3.")
        .arg(QDir::toNativeSeparators(link), QDir::toNativeSeparators(target), why);
}

QString UnreachableLink::Reason() const
{
    return loop ? QStringLiteral("it is a loop of links") : QStringLiteral("the file it links to ") + why;
}

namespace {

// LinkedFileFailure's word for links that lead round in a circle.
const QString kLoopOfLinks = QStringLiteral("is a loop of links");

// Why the file a link at the path names cannot be had, as the system's own look-up through the
// link fails; none when it is there, or when only the file itself is missing from a folder that
// is there (a file not made yet).
std::optional<QString> LinkedFileFailure(const QString& path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        return std::nullopt;
    const int error = errno;
    const QString notThere = QStringLiteral("is not there");
    switch (error) {
    case ENOENT: {
        const QFileInfo target(AtomicSave::targetPath(path));
        if (!target.isSymLink() && QFileInfo(target.absolutePath()).isDir())
            return std::nullopt;
        return notThere;
    }
    case ENOTDIR: // a file stands where the way has a folder
        return notThere;
    case ELOOP:
        return kLoopOfLinks;
    default: // a folder on the way the user may not open, a failing disk
        return QStringLiteral("cannot be opened: %1").arg(qt_error_string(error));
    }
}

} // namespace

std::optional<UnreachableLink> LinkOutOfReach(const QString& path)
{
    if (!QFileInfo(path).isSymLink())
        return std::nullopt;
    const std::optional<QString> failure = LinkedFileFailure(path);
    if (!failure)
        return std::nullopt;
    return UnreachableLink{path, AtomicSave::targetPath(path), *failure, *failure == kLoopOfLinks};
}

QString StoreFileName(const QString& path)
{
    const QString shown = '"' + QDir::toNativeSeparators(path) + '"';
    if (!QFileInfo(path).isSymLink() || LinkedFileFailure(path) == kLoopOfLinks)
        return shown;
    return shown +
           QStringLiteral(" (a link to \"%1\")").arg(QDir::toNativeSeparators(AtomicSave::targetPath(path)));
}

QString WhatStandsAt(const QString& path)
{
    if (!QFileInfo(path).isSymLink())
        return RegularFile::NameOf(RegularFile::KindAt(path));
    if (LinkedFileFailure(path) == kLoopOfLinks)
        return QStringLiteral("a loop of links");
    return QStringLiteral("a link to \"%1\"").arg(QDir::toNativeSeparators(AtomicSave::targetPath(path)));
}

QString KeepDamagedFile(const QString& path)
{
    const QFileInfo original(path);
    if (!original.exists() || original.isSymLink())
        return {};
    return RegularFile::MoveAside(path);
}

QString DamagedFileText(const QString& path, const QString& keptAs)
{
    const QFileInfo info(path);
    if (info.isSymLink() && keptAs.isEmpty()) {
        if (!info.exists()) {
            const QString why = LinkedFileFailure(path).value_or(QStringLiteral("is not there"));
            return UnreachableLink{path, AtomicSave::targetPath(path), why, why == kLoopOfLinks}.Text();
        }
        if (const RegularFile::Kind kind = RegularFile::KindAt(path); kind != RegularFile::Kind::File)
            return QStringLiteral("%1 is %2, not a file; it is left as it is.")
                .arg(StoreFileName(path), RegularFile::NameOf(kind));
        return QStringLiteral("The file %1 is damaged; the file it links to is left as it is.")
            .arg(StoreFileName(path));
    }
    const QString file = QDir::toNativeSeparators(path);
    // What stood in the file's place: no link here, a link is never moved and was told above.
    if (const RegularFile::Kind kind = RegularFile::KindAt(keptAs.isEmpty() ? path : keptAs);
        kind != RegularFile::Kind::File && kind != RegularFile::Kind::Nothing) {
        if (keptAs.isEmpty())
            return QStringLiteral(
                       "\"%1\" is %2, not a file, and could not be moved aside; it is left as it is.")
                .arg(file, RegularFile::NameOf(kind));
        return QStringLiteral("\"%1\" was %2, not a file. It was kept as \"%3\".")
            .arg(file, RegularFile::NameOf(kind), QDir::toNativeSeparators(keptAs));
    }
    if (keptAs.isEmpty())
        return QStringLiteral("The file \"%1\" is damaged and could not be moved aside; it is left as it is.")
            .arg(file);
    return QStringLiteral("The file \"%1\" is damaged. It was kept as \"%2\".")
        .arg(file, QDir::toNativeSeparators(keptAs));
}

QString DamageClause(const QString& path)
{
    const RegularFile::Kind kind = RegularFile::KindAt(path);
    if (kind == RegularFile::Kind::File || kind == RegularFile::Kind::Nothing)
        return QStringLiteral("is damaged");
    return QStringLiteral("is %1, not a file").arg(RegularFile::NameOf(kind));
}

QString UnreadableFileText(const QString& path, const QString& why)
{
    return QStringLiteral("The file %1 cannot be read%2; it is left as it is.")
        .arg(StoreFileName(path), why.isEmpty() ? QString() : QStringLiteral(": ") + why);
}

void CreateShortcut(const QString& targetPath, const QString& shortcutPath)
{
    DesktopIntegration::Launcher launcher;
    launcher.name = QFileInfo(shortcutPath).completeBaseName();
    launcher.programPath = targetPath;
    const QByteArray content = DesktopIntegration::launcherContent(launcher);
    AtomicSave file(shortcutPath);
    if (!file.open() || !file.write(content) || !file.commit())
        throw AppError(file.errorString(), ErrorNumber::PathFileAccess);
    QFile::setPermissions(shortcutPath, QFile::permissions(shortcutPath) | QFile::ExeOwner);
}

QString GetFileDateString(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    const QDateTime written = info.lastModified();
    return written.isValid() ? written.toLocalTime().toString("dd.MM.yyyy") : QString();
}

namespace {

// Private-profile values lose their blanks at both ends and one pair of enclosing quotes.
QString profileValue(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

} // namespace

IniSection::IniSection(const QString& text, const QString& section)
{
    bool inSection = false;
    const QStringList lines = text.split('\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            inSection =
                close > 0 && line.mid(1, close - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (inSection && eq > 0)
            m_entries.append({line.left(eq).trimmed(), profileValue(line.mid(eq + 1))});
    }
}

std::optional<QString> IniSection::value(const QString& key) const
{
    for (const auto& [name, value] : m_entries) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

std::optional<QString> ReadIniValue(const QString& section, const QString& key, const QString& filePath)
{
    // Shortcut files are small; a pipe or a device named like one is never opened.
    constexpr qint64 kLargestIniFile = 1024 * 1024;
    const RegularFile::Contents file = RegularFile::Read(filePath, kLargestIniFile);
    if (!file.read())
        return std::nullopt;
    return IniSection(AnsiCodec::fromFileBytes(file.bytes), section).value(key);
}

QString ReadIniString(const QString& section, const QString& key, const QString& defaultValue,
                      const QString& filePath)
{
    return ReadIniValue(section, key, filePath).value_or(defaultValue).left(kMaxIniValueChars);
}

bool SetSmallIconFromFile(QWidget* window, const QString& iconPath)
{
    // A blank name clears the icon and names no file: the toolkit would look for it, and for it
    // with each picture suffix, in the working folder. Nor is a missing file looked for so.
    const bool isFile = !iconPath.trimmed().isEmpty() && QFileInfo(iconPath).isFile();
    const QIcon icon = isFile ? QIcon(iconPath) : QIcon();
    const bool loaded = isFile && !icon.availableSizes().isEmpty();
    if (window)
        window->setWindowIcon(loaded ? icon : QIcon());
    return loaded;
}

qint16 RegisterClipFormat(const QString& formatName)
{
    static QHash<QString, quint16> formats;
    if (formatName.isEmpty())
        return 0;
    const QString key = formatName.toCaseFolded(); // format names ignore letter case
    auto it = formats.constFind(key);
    if (it == formats.cend()) {
        if (formats.size() >= 0x4000)
            return 0;
        it = formats.insert(key, static_cast<quint16>(0xC000 + formats.size()));
    }
    return static_cast<qint16>(*it);
}

quint32 TickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto ms = static_cast<quint64>(now.tv_sec) * 1000u + static_cast<quint64>(now.tv_nsec) / 1000000u;
    return static_cast<quint32>(ms);
}

QString QuickLaunchLinkPath()
{
    return DesktopIntegration::applicationsFolder() + '/' + ProductDisplayName() + ".desktop";
}

} // namespace AppInit
