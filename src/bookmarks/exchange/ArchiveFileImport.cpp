#include "bookmarks/exchange/ArchiveFileImport.h"

#include "app/AppState.h"
#include "app/UiText.h"
#include "bookmarks/ArchiveFile.h"
#include "bookmarks/ArchiveXml.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/FollowedNode.h"
#include "platform/ui/Dialogs.h"

using AppInit::UIText;

namespace ArchiveFileImport {

QString ChooseFile(QWidget* owner)
{
    const AppInit::ExternalInputLock lock;
    return ShowOpenFile(owner, UIText(1085), AppInit::State().sDocumentsFolder,
                        UIText(1086) + QStringLiteral(" (*.xml)|*.xml"), 1);
}

bool ReplaceArchive(CBookmarkArchiv& archive, BookmarkTree& tree, const QString& file)
{
    return CBookmarkArchiv::IsArchiveFile(file) && archive.LoadArchiveFile(tree, file);
}

bool MergeIntoFolder(CBookmarkArchiv& archive, BookmarkTree& tree, const FollowedNode& folder,
                     const QString& file)
{
    pugi::xml_document imported;
    if (!ArchiveFile::Load(file, imported, false).isEmpty() || !CBookmarkArchiv::IsArchiveDocument(imported))
        return false;
    if (!archive.ReloadIfChangedElsewhere() || !folder.Element())
        return false;
    // Saved, a merge deeper than the bookmark page shows would lock the whole archive at its next load.
    const int mergedDepth =
        ArchiveXml::TreeLevel(folder.Element()) + ArchiveXml::TreeDepth(imported.document_element());
    if (!CBookmarkArchiv::DepthRefusal(mergedDepth).isEmpty())
        return false;
    archive.CreateImportTree(tree, tree.Model().IndexOf(folder.Element()), imported.document_element());
    return archive.Save();
}

} // namespace ArchiveFileImport
