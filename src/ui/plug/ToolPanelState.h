#pragma once

#include "app/UniqSortStrCollection.h"
#include "ui/services/RssChannelHandover.h"

#include <QPointer>
#include <QString>
#include <memory>

class CBookmarkArchiv;
class ToolPanelHost;
class QWidget;
struct ImportResult; // bookmarks/ArchiveLoadHost.h

// What the tool panel keeps for the whole run while its window comes and goes with the
// docking pane: the bookmark archive, the page shown, and the values the panel hands to the
// dialogs it opens (set right before a dialog opens, read by the dialog as it loads and on OK).
class ToolPanelState
{
public:
    explicit ToolPanelState(ToolPanelHost& host);
    ~ToolPanelState();
    ToolPanelState(const ToolPanelState&) = delete;
    ToolPanelState& operator=(const ToolPanelState&) = delete;

    // The tool number of the page shown (1 bookmarks ... 6 media library); 0 while the panel
    // is not loaded.
    int nCurrentTool = 0;

    // The bookmark page's archive: made by the panel's first load and kept for the run; none
    // before that load.
    CBookmarkArchiv* oArchiv() const { return m_archive.get(); }
    // The panel's load: makes the archive when there is none yet and points it at the
    // bookmark archive file.
    CBookmarkArchiv& LoadArchive();

    // The links of a page collected for the URL checklist, and the mode it opens in.
    UniqSortStrCollection URLList;
    int nUrlListCommand = 0;

    // Handed to the bookmark properties dialog and the URL checklist: a new entry goes into
    // the selected folder (true) or after the selected node (false); the title, address and
    // feed mark of the bookmark to edit.
    bool BkAddInto = false;
    QString BkTitel;
    QString BkUrl;
    bool BkIsFeed = false;

    // The channel header and the target file of an RSS export, what happens to the file
    // afterwards, and whether the header dialog was confirmed.
    RssChannelHandover rss;

    // Renaming the selected bookmark node starts at the panel's next timer tick that finds
    // the bookmark page shown.
    bool bLabelEditPending = false;

    // The window that owns the boxes of the archive's loading (the loaded panel).
    void SetBoxOwner(QWidget* owner) { m_boxOwner = owner; }

    // Replaces the archive file with a Favorites folder the user chooses, through the
    // bookmark exchange.
    ImportResult ImportFavorites(CBookmarkArchiv& archive);
    // The box that says an import brought nothing, and why.
    void ShowImportFailure(const QString& reason);

private:
    // What loading the archive asks of the panel (the archive's ArchiveLoadHost): the boxes,
    // under a lock of outside input, and the two first-run imports through the bookmark
    // exchange.
    class ArchiveLoadSteps;

    ToolPanelHost& m_host;
    std::unique_ptr<ArchiveLoadSteps> m_loadSteps;
    std::unique_ptr<CBookmarkArchiv> m_archive;
    QPointer<QWidget> m_boxOwner;
};
