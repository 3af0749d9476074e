#pragma once

#include "layouts/page/BiblioTree.h"
#include "ui/plug/ToolPage.h"

#include <QObject>
#include <QTreeView>

#include <functional>
#include <memory>

class QLabel;
class XmlLoader;

// The link library's tree view: read only; it reports the keys, clicks and pointer moves the
// page follows. A node click is a click on a node (after the button is reported) or a move
// of the selection by a key.
class BiblioTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit BiblioTreeView(QWidget* parent = nullptr);

Q_SIGNALS:
    void keyDown(int key);
    void enterPressed();
    void insertReleased();
    void mouseDown();
    void mouseUp(Qt::MouseButton button);
    void nodeClicked(const QModelIndex& node);
    void pointerOver(const QModelIndex& node);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    bool m_keying = false;
};

// The tool panel's link library page (tab 4): a read-only tree of folders and links read
// asynchronously from the XML document that Prefer::BiblioFile names (a local file or a web
// address). An entry opens as a feed window, a media window or a page, in the active window or
// a new one as Prefer::OpenInNewWin says. The Edit button (335) and Insert open
// frmBiblioProperty, which chooses the document and reloads the tree.
class LinkLibraryPage : public QObject, public ToolPage
{
    Q_OBJECT

public:
    explicit LinkLibraryPage(const ToolPageSite& site);
    ~LinkLibraryPage() override;

    // --- the page in the panel
    // The tree into the page; the document starts loading at once.
    void Load() override;
    // The tree made sure of (unless the document still loads), and the failure of the last
    // load told.
    void Show() override;
    bool Execute(int id) override;
    QList<QTreeView*> Trees() const override { return {TreeView3}; }
    void Unload() override;

    // --- loading
    // Starts loading the document of Prefer::BiblioFile; its completion arrives in
    // oXMLDoc_onreadystatechange. Nothing while the program closes.
    void LoadXMLTree();
    void oXMLDoc_onreadystatechange();
    // Builds the tree unless bExsist says it is built already.
    void InitBiblioCol(bool bExsist);
    // The tree and the records from the loaded document.
    void BuildBiblioTree();

    // --- opening
    // Opens the selected entry's link: a feed window, a media window, or a page in the
    // active window or a new one.
    void OpenBiblioItem();
    // The configuration dialog, modal over the panel.
    void ShowBiblioProperty();

    // --- the tree's events
    void TreeView3_DblClick();
    void TreeView3_KeyDown(int key);
    void TreeView3_KeyPress();
    void TreeView3_KeyUp();
    void TreeView3_MouseMove(const QModelIndex& node);
    void TreeView3_MouseUp(Qt::MouseButton button);
    void TreeView3_NodeClick(const QModelIndex& node);
    void TreeView3_Collapse(const QModelIndex& node);
    void TreeView3_Expand(const QModelIndex& node);

    BiblioTree& Tree() { return m_tree; }
    QStandardItem* SelectedNode() const;
    void Select(QStandardItem* node);
    // The document's loader; none after the panel's unload.
    XmlLoader* Loader() const { return oXMLDoc.get(); }

    BiblioTreeView* TreeView3 = nullptr;
    // Above the tree while the last load failed: where another file is chosen, with Edit as
    // its link.
    QLabel* FailureHint = nullptr;
    // Above the tree while the tree lacks folders nested too deep to be read: says so once.
    QLabel* DepthNote = nullptr;
    // The tree is to be built when the next load completes.
    bool bBiblioReset = false;
    // The tree has been built since the last failed load or the panel's load.
    bool bBiblioBuilt = false;
    // The last completed load failed.
    bool bBiblioLoadFailed = false;
    // The last key pressed in the tree; none once the mouse is pressed in it.
    int nBiblioLastKey = 0;
    // The button of the last mouse release in the tree.
    Qt::MouseButton nLastTreeButton = Qt::NoButton;

private:
    void Run(const char* tag, const std::function<void()>& action);
    QStandardItem* NodeAt(const QModelIndex& index) const;
    void SetStatusToLinkOf(const QStandardItem* node);
    // A folder opened or closed shows its picture for that state and becomes the selection.
    void ShowFolderState(QStandardItem* node, bool expanded);
    void ShowLoadFailure();
    bool IsShownPage() const;
    // A load runs whose completion is to build the tree.
    bool IsLoadPending() const;

    ToolPageSite m_site;
    BiblioTree m_tree;
    // The tree's library was read from an http or https address: its entries, read against that
    // address, may open only what a web page may link to (AppInit::IsWebLinkAddress).
    bool m_readFromWeb = false;
    std::unique_ptr<XmlLoader> oXMLDoc;
};

// Makes the link library page for each load of the panel; the program's wiring installs it on
// tab 4.
class LinkLibraryPageMaker : public ToolPageMaker
{
public:
    std::unique_ptr<ToolPage> MakePage(const ToolPageSite& site) override;
};
