#pragma once

#include "bookmarks/BookmarkTree.h"
#include "bookmarks/dialogs/BookmarkPropertiesHandover.h"
#include "bookmarks/page/BookmarkPageRules.h"
#include "bookmarks/page/BookmarkPopupStates.h"
#include "bookmarks/page/adding/BookmarkAddingTarget.h"
#include "ui/plug/ToolPage.h"

#include <QObject>
#include <memory>
#include <pugixml.hpp>

class BookmarkAdding;
class FollowedNode;
class BookmarkSearchPanel;
class BookmarkTreeView;
class QAction;
class CBookmarkArchiv;

// The tool panel's bookmark page: the archive as a tree in which the user opens a bookmark or
// a whole folder, creates, renames and deletes folders and bookmarks and edits a bookmark's
// properties, each change saved at once. The panel's archive (ToolPanelState) is the one it
// shows and edits; every command works on the tree's selected node.
class BookmarkPage : public QObject, public ToolPage, public BookmarkAddingTarget
{
    Q_OBJECT

public:
    explicit BookmarkPage(const ToolPageSite& site);
    ~BookmarkPage() override;

    // --- the page in the panel
    void Load() override;
    // Builds the tree from the archive file when it is still empty.
    void Show() override;
    bool Execute(int id) override;
    bool KeyAction(ToolKey key) override;
    // The Folder and Bookmark popups set their entries as they open.
    void PreparePopup(int barId) override;
    QList<QTreeView*> Trees() const override;

    BookmarkTree& Tree() override { return *m_tree; }
    void RepaintTree() override;
    void SaveArchive() override;
    QWidget* DialogOwner() override;
    BookmarkTreeView* TreeView1 = nullptr;

    // --- loading the archive
    // Reads the archive file into the tree; the first run creates it.
    void ReloadBookmarkTree();
    // Makes the file the bookmark archive and shows it; false when it does not load.
    bool LoadArchiveFile(const QString& sFile);
    static bool IsArchiveFile(const QString& sFile);

    // --- the edits (their commands, and the entries for dialogs, drops and lists)
    void AddBkmToArchive(const Bookmark& xBookm, bool binto, bool bNoSave) override;
    void AddDirToArchive(const QString& sTitel, bool binto);
    void UpdateBookmark(const Bookmark& xBkm) override;
    // A folder name no folder of the tree carries yet.
    QString GetNewFolderName() const;
    void NewBookmarkFolder();
    void StartRenameFolder();
    void DeleteBookmarkFolder();
    void DeleteBookmark();
    void ShowBookmarkProperties();
    // The folder node an insertion relative to the node goes into; invalid for none.
    QModelIndex GetInsertFolderNode(const QModelIndex& node) const;
    // What the properties dialog is handed; its mode switches keep their values between openings.
    BookmarkPropertiesHandover& PropertiesHandover() { return m_propertiesHandover; }

    // --- opening
    void OpenBookmark();
    void OpenAll();
    void OpenBookmarkCommand() { OpenBookmark(); }
    void OpenAllCommand() { OpenAll(); }

    // --- the popups: the context menu of the selected node, and the entries of the Folder and
    // Bookmark popups for the selected node and the open windows
    void ShowBookmarkContextMenu();
    void UpdateFolderPopup();
    void UpdateBookmarkPopup();
    // The playlist export is offered for a folder with a direct video, picture or audio bookmark.
    void UpdateWplExportCommand();

    // --- the folder commands. A sort orders one level of the tree by its shown text; the
    // archive and its file keep their order, and the next rebuild, or an insert into that
    // level, shows it again.
    void SortBookmarks() { Sort(BookmarkPageRules::SortCommand::Bookmarks); }
    void SortArchiveCommand() { SortBookmarks(); }
    void SortBookmarkParent() { Sort(BookmarkPageRules::SortCommand::BookmarkParent); }
    void SortSelectedFolder() { Sort(BookmarkPageRules::SortCommand::SelectedFolder); }
    // One new window visits the selected folder's direct bookmarks one after another.
    void VisitFolderInOneWindow();
    void SetBookmarkAsHomePage();
    // Makes the selected folder the quick folder, or clears it when the popup's entry found it
    // to be the quick folder.
    void ToggleQuickBookmarkFolder();

    // A rename of the selected node ended with the text: written as typed and saved; an empty
    // text is refused and the edit goes on.
    void AfterLabelEdit(const QModelIndex& node, const QString& text);

private:
    BookmarkPageRules::NodeKind KindOf(const QModelIndex& node) const;
    BookmarkPageRules::NodeKind SelectedKind() const;
    CBookmarkArchiv& Archive() const;
    // The item or folder element of a node; none for the root, another kind or a stale node.
    pugi::xml_node ElementOf(const QModelIndex& node) const;
    // The bookmark of a bookmark node; none when its element yields no record.
    std::optional<Bookmark> BookmarkOf(const QModelIndex& node) const;
    // A question or warning box over the panel, with outside input locked.
    int Ask(int textId, int icon, int buttons) const;
    // The node a command was chosen for, after the archive read its file again when another
    // instance saved it since; none, after telling the user, when it went with that reload
    // (or when the file could not be read, which the archive shows).
    pugi::xml_node StillThere(const FollowedNode& chosen);
    // False, after telling the user, when the selected node went with such a reload.
    bool SelectionStillThere();
    // Removes the chosen folder or bookmark, wherever a reload put it.
    void RemoveChosen(const FollowedNode& chosen);
    void ConnectTree();
    void NodeClick(const QModelIndex& node);
    void PointerOver(const QModelIndex& node);
    // A press over node (invalid: over none); the right button opens the menu of the node it
    // selected.
    void TreeMouseDown(Qt::MouseButton button, const QModelIndex& node);
    void TreeCtrlKey(int key);
    void TreeDeleteKey();
    void RunExport(int id);
    void RunImport(int id);
    void Run(const char* tag, const std::function<void()>& action);
    // A command of the bars; false when the page has no such command.
    bool RunCommand(int id);
    BookmarkPopupStates::Situation CurrentSituation() const;
    void ApplyStates(const QList<BookmarkPopupStates::EntryState>& states) const;
    // The entry with the id directly in the popup; none when the bars have no such entry.
    QAction* PopupEntry(int popup, int id) const;
    void Sort(BookmarkPageRules::SortCommand command);

    ToolPageSite m_site;
    std::unique_ptr<BookmarkTree> m_tree;
    // The search above the tree, while the panel offers one.
    std::unique_ptr<BookmarkSearchPanel> m_search;
    // The commands that add bookmarks from the browser windows and their pages.
    std::unique_ptr<BookmarkAdding> m_adding;
    BookmarkPropertiesHandover m_propertiesHandover;
    // The bookmark the properties dialog edits, while it is open.
    const FollowedNode* m_editedBookmark = nullptr;
};
