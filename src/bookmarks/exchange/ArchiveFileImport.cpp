/*
 * Lets the user choose an archive file and either loads it in place of the current archive or
 * merges it into one folder. Both operations check the file before they touch the archive, and
 * both answer with the reason for a failure or an empty string on success.
 */
#include "bookmarks/exchange/ArchiveFileImport.h"

#include "app/AppState.h"
#include "app/UiText.h"
#include "bookmarks/ArchiveXml.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/FollowedNode.h"
#include "platform/ui/Dialogs.h"

#include <QDir>

using AppInit::UIText;

namespace ArchiveFileImport {

QString ChooseFile(QWidget* owner)
{
    const AppInit::ExternalInputLock lock;
    return ShowOpenFile(owner, UIText(1085), AppInit::State().sDocumentsFolder,
                        UIText(1086) + QStringLiteral(" (*.xml)|*.xml"), 1);
}

QString ReplaceArchive(CBookmarkArchiv& archive, BookmarkTree& tree, const QString& file)
{
    if (QString refused = CBookmarkArchiv::ArchiveFileRefusal(file); !refused.isEmpty())
        return refused;
    if (archive.LoadArchiveFile(tree, file))
        return {};
    // The old archive could not be kept, or the file changed since it was checked.
    return archive.SaveError().isEmpty() ? archive.ParseError() : archive.SaveError();
}

QString MergeIntoFolder(CBookmarkArchiv& archive, BookmarkTree& tree, const FollowedNode& folder,
                        const QString& file)
{
    pugi::xml_document imported;
    // The check also hands back the parsed document, so the merge uses the content that was
    // checked.
    if (QString refused = CBookmarkArchiv::ArchiveFileRefusal(file, imported); !refused.isEmpty())
        return refused;
    // Reloading comes before the folder is looked at, since it may replace the elements; a folder
    // that has gone then shows as a null element.
    if (!archive.ReloadIfChangedElsewhere())
        return archive.ParseError();
    const QString notMerged =
        QStringLiteral("\"%1\" was not merged into the folder. ").arg(QDir::toNativeSeparators(file));
    if (!folder.Element())
        return notMerged + QStringLiteral("The folder is no longer in the archive.");
    // Saved, a merge deeper than the bookmark page shows would lock the whole archive at its next load.
    const int mergedDepth =
        ArchiveXml::TreeLevel(folder.Element()) + ArchiveXml::TreeDepth(imported.document_element());
    if (const QString tooDeep = CBookmarkArchiv::DepthRefusal(mergedDepth); !tooDeep.isEmpty())
        return notMerged + tooDeep;
    // The index is looked up only now, after the reload, so it fits the current tree.
    archive.CreateImportTree(tree, tree.Model().IndexOf(folder.Element()), imported.document_element());
    return archive.Save() ? QString() : archive.SaveError();
}

} // namespace ArchiveFileImport
