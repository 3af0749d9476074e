#pragma once

#include "ui/services/MediaLibraryNode.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

class QTreeView;
class QWidget;
class ReportList;
class SearchSplitPane;
class ToolPanelHost;
class ToolPanel;
class ToolPanelState;

// What a page of the tool panel is given when it is made: the panel, the main window behind
// it, the state that outlives the panel's window, and the containers the page fills.
// A page puts its main control into its container's layout, so the control fills the page.
struct ToolPageSite
{
    ToolPanel& panel;
    ToolPanelHost& host;
    ToolPanelState& state;
    // The page's container in the panel's tab row.
    QWidget* container;
    // The media page's four sub-pages (all media, music, video, pictures); empty for the others.
    QList<QWidget*> subPages;
    // The report list the page fills (the history and the web search page), with its columns
    // made; none for the others.
    ReportList* reportList = nullptr;
    // The search above the page's tree (the bookmark page, and the media page on its first
    // sub-page), with its hit list's columns made; the page places its tree in it with
    // PlaceTree. None for the others.
    SearchSplitPane* searchPane = nullptr;
};

// The keys the panel hands to the page shown.
enum class ToolKey
{
    SelectAll,   // Ctrl+A
    Save,        // Ctrl+S
    Open,        // Ctrl+O
    Refresh,     // F5
    ContextMenu, // the context-menu key
};

// One page of the tool panel (bookmarks, layouts, history, web search, link library, media
// library), made when it is first shown or its command first runs, and released when the
// panel unloads. Its subsystem builds it; the panel calls it in this order: Load once (when
// made), Show at every showing, Unload once.
class ToolPage
{
public:
    virtual ~ToolPage() = default;

    // The page is made: its controls into its container.
    virtual void Load() = 0;
    // The page became the one shown: its own steps, such as loading its list when it is empty.
    virtual void Show() = 0;
    // A command of the panel's bars (ToolPanelCommandIds.h); false when the page has no such
    // command. The panel has set what its command table says first (the new-entry place, the
    // focus, an inverted check mark).
    virtual bool Execute(int id)
    {
        Q_UNUSED(id);
        return false;
    }
    // A popup of the panel's bars is about to open (its bar id): the page sets its entries.
    virtual void PreparePopup(int barId) { Q_UNUSED(barId); }
    // The web search page: the engine group chosen in the group popup ("" for every group),
    // the name the entry carries as its data.
    virtual void ChooseSearchGroup(const QString& group) { Q_UNUSED(group); }
    // A key of the panel while the page is shown; false when the page does not use it.
    virtual bool KeyAction(ToolKey key)
    {
        Q_UNUSED(key);
        return false;
    }
    // The page's trees, which take the panel's tree style.
    virtual QList<QTreeView*> Trees() const { return {}; }
    // The panel unloads: the page lets go of what it holds.
    virtual void Unload() {}
    // The media page: whether its library handles pictures.
    virtual bool SupportPhotos() const { return false; }
    // The media page: the library node its commands act on; none while no such node is
    // selected.
    virtual std::optional<MediaLibraryNode> CurrentMediaNode() const { return std::nullopt; }
};

// A tab whose subsystem has not given a page: an empty container.
class EmptyToolPage : public ToolPage
{
public:
    void Load() override {}
    void Show() override {}
};

// Makes the page of one tab for a panel that loads.
class ToolPageMaker
{
public:
    virtual ~ToolPageMaker() = default;
    virtual std::unique_ptr<ToolPage> MakePage(const ToolPageSite& site) = 0;
};
