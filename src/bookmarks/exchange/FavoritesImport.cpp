#include "bookmarks/exchange/FavoritesImport.h"

#include "app/ShellHelpers.h"
#include "bookmarks/CBookmarkArchiv.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <iterator>
#include <vector>

namespace FavoritesImport {

namespace {

constexpr QLatin1StringView kShortcutSuffix(".url");

} // namespace

QString ProposedFolder()
{
    const QString favorites = QDir::home().filePath(QStringLiteral("Favorites"));
    return QFileInfo(favorites).isDir() ? favorites : QString();
}

std::optional<Shortcut> ImportFavoritesFile(const QString& path)
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    // Only a regular file is read: a pipe or a device among the shortcuts would never end.
    if (!name.endsWith(kShortcutSuffix, Qt::CaseInsensitive) || !file.isFile())
        return std::nullopt;
    QString url =
        AppInit::ReadIniString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QString(), path);
    if (url.isEmpty())
        return std::nullopt;
    return Shortcut{name.chopped(kShortcutSuffix.size()), std::move(url)};
}

QString LoadIEFavorites(const QString& folder, pugi::xml_document& document)
{
    const QFileInfo top(folder);
    if (!top.isDir() || !top.isReadable() || !top.isExecutable())
        return QStringLiteral("The folder %1 cannot be read").arg(QDir::toNativeSeparators(folder));

    document.reset();
    pugi::xml_node root = document.append_child("vtx");
    root.append_attribute("version").set_value("1.0");

    // A folder's element is appended to its parent when the parent's listing meets it, so the
    // document keeps the listing order however late the folder's own listing is read; a list of
    // folders still to read, not a call per level, lets a folder of any depth be read.
    struct FolderToRead
    {
        QString path;
        pugi::xml_node element;
    };
    std::vector<FolderToRead> toRead{{folder, root}};
    QSet<QString> read;
    while (!toRead.empty()) {
        const FolderToRead current = std::move(toRead.back());
        toRead.pop_back();
        // A link back to a folder already read would make the walk endless.
        if (const QString real = QFileInfo(current.path).canonicalFilePath(); !real.isEmpty()) {
            if (read.contains(real))
                continue;
            read.insert(real);
        }
        std::vector<FolderToRead> subFolders;
        // Every entry as the file system lists it, hidden ones included; none for a folder
        // that cannot be listed.
        QDirIterator entries(current.path,
                             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        while (entries.hasNext()) {
            const QFileInfo entry = entries.nextFileInfo();
            if (entry.isDir()) {
                subFolders.push_back(
                    {entry.filePath(), CBookmarkArchiv::CreateXmlFolder(document, current.element,
                                                                        entry.fileName(), {}, false)});
            } else if (const std::optional<Shortcut> shortcut = ImportFavoritesFile(entry.filePath())) {
                CBookmarkArchiv::CreateXmlItem(document, current.element, shortcut->title, shortcut->url,
                                               QString(), QString(), {}, false, true, true);
            }
        }
        // The first sub-folder is read next, as a walk that calls itself per folder would.
        toRead.insert(toRead.end(), std::make_move_iterator(subFolders.rbegin()),
                      std::make_move_iterator(subFolders.rend()));
    }
    if (!root.first_child())
        return QStringLiteral("The folder %1 holds no folder and no Internet shortcut")
            .arg(QDir::toNativeSeparators(folder));
    return {};
}

} // namespace FavoritesImport
