#pragma once

#include "layouts/LayoutBook.h"
#include "layouts/page/LayoutArchiveEditor.h"
#include "layouts/page/LayoutTree.h"
#include "ui/plug/ToolPage.h"

#include <QObject>
#include <QTreeView>

#include <functional>
#include <memory>

class QAction;
class QPushButton;
class QStandardItem;
class WrappedText;

// The layout page's tree view: no label edits; it reports the clicks, keys and focus the page
// follows.
class LayoutTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit LayoutTreeView(QWidget* parent = nullptr);

Q_SIGNALS:
    // The right button went down; the node under it, if any, is the selected one.
    void rightPressed();
    void insertReleased();
    void deleteReleased();
    void focusLost();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The tool panel's layout archive page (tab 1): the archived layouts as a tree, a whole layout
// or one window of it opened, the tree sorted, and the open windows added as a new layout, a
// layout renamed, described or deleted. The archive (WLBuch) is read anew at each load of the
// panel; every change is written at once.
class LayoutPage : public QObject, public ToolPage, public LayoutArchiveEditor
{
    Q_OBJECT

public:
    explicit LayoutPage(const ToolPageSite& site);
    ~LayoutPage() override;

    // --- the page in the panel
    void Load() override;
    void Show() override { UpdateLayoutCommands(); }
    bool Execute(int id) override;
    bool KeyAction(ToolKey key) override;
    QList<QTreeView*> Trees() const override { return {TreeView2}; }

    std::unique_ptr<LayoutBook> WLBuch;
    LayoutTreeView* TreeView2 = nullptr;
    LayoutTree& Tree() { return m_tree; }
    // The selected node's name and description, handed to the property dialog in edit mode;
    // after it, the name the node shows.
    QString WLTitel;
    QString WLInfo;

    // --- the tree
    // Reads the archive and shows it in archive order, leaving out layouts whose window file
    // is damaged; the notice above the tree says what was left out and why the archive is
    // read-only, with Repair when it can help.
    void LoadLayoutTree();
    WrappedText* Notice() const { return m_notice; }
    QPushButton* RepairButton() const { return m_repair; }
    // Repairs the archive (LayoutBook::Repair) and shows it again, with what was done.
    void RepairArchive();
    // The layout's node with its windows, after the relative layout node or last; selected.
    QStandardItem* AddLayoutNode(const LayoutItem& item, QStandardItem* relative, bool expanded);
    // The position (from 1) in WLBuch of the layout a layout node's key names; 0 for none.
    int GetLayoutIdx(const QString& key) const;
    QStandardItem* SelectedNode() const;
    void Select(QStandardItem* node);

    // --- the commands
    // Opens the selected layout (every window closed first) or the selected window alone.
    void OpenLayoutNode();
    void OpenLayoutCommand() { OpenLayoutNode(); }
    // The enabled states, captions and tooltips of 220-223 and 323, and the status bar, by
    // the selection.
    void UpdateLayoutCommands();
    // Sorts the level of the selection (the layouts, or the selected window's layout).
    void SortLayouts();
    void NewLayout();
    void EditLayoutProperties();
    void DeleteSelectedLayout();

    // --- the archive's edits
    bool IsLayoutNameUnused(const QString& name) const override;
    void AddLayoutToArchive(const QString& sLayoutName, const QString& sInfo, bool bExp) override;
    void UpdateSelectedLayout(const QString& sName, const QString& sInfo) override;
    void UpdateLayout(int nKey, const QString& sName, const QString& sInfo);
    void DeleteLayoutAt(int position);

private:
    QAction* Control(int id) const;
    bool IsEnabled(int id) const;
    bool AnyEditCommandEnabled() const;
    void ShowEditPopup();
    void NodeClick();
    void Run(const char* tag, const std::function<void()>& action);
    LayoutTree::Resolution ScreenResolution() const;
    // The window of a window node; none when the archive holds no such window.
    const FensterInfo* WindowOf(QStandardItem* windowNode) const;

    // The notice's text for the archive just read; empty when there is nothing to tell.
    QString DamageNotice() const;
    void ShowNotice(const QString& text, bool offerRepair);

    ToolPageSite m_site;
    LayoutTree m_tree;
    QWidget* m_noticeBar = nullptr;
    WrappedText* m_notice = nullptr;
    QPushButton* m_repair = nullptr;
};

// Makes the layout page for each load of the panel; the program's wiring installs it on tab 1.
class LayoutPageMaker : public ToolPageMaker
{
public:
    std::unique_ptr<ToolPage> MakePage(const ToolPageSite& site) override;
};
