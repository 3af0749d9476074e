#pragma once

#include "ui/services/MainWindow.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class MediaTree;
struct MediaLibraryNode;

// The one way the tool panel and its pages reach the main window: what the services reach
// (MainWindow: the browser windows and their making, the status bar and pointer, the bars,
// the settings ...) and the panel's own: its flags, the media windows, the quick folder menu,
// the main search box's terms and the look. The main window implements it; the panel and its
// pages never include the main window's own header.
class ToolPanelHost : public MainWindow
{
public:
    // --- flags of the main window that the panel writes or reads
    // Set while the panel loads: a tool command meanwhile only records its page.
    virtual bool ToolWinBusy() const = 0;
    virtual void SetToolWinBusy(bool busy) = 0;
    // The bookmark page has been shown since the panel loaded.
    virtual void SetOpenBook(bool open) = 0;
    // The history page was chosen by a tool command.
    virtual void SetOpenHistory(bool open) = 0;
    // The next browser window that finishes loading a page gives the keyboard focus back to
    // the panel (bNavigateByTool).
    virtual void SetNavigateByTool(bool navigateByTool) = 0;
    // The main window offers the media library.
    virtual bool ShowMediaLib() const = 0;
    // Whether the history page has not filled its list since the main window's load; asking
    // clears it.
    virtual bool TakeHistoryFirstLoad() = 0;

    // --- windows
    // Which window opens the URL checklist next: 0 the main window, 1 a browser window, 2 the panel.
    virtual void SetStarterWindow(int starter) = 0;
    virtual void TryFullScreen() = 0;
    // Makes the panel's docking pane the active pane.
    virtual void SelectToolPane() = 0;
    // Before the panel opens count windows at once (the caller decides when that is many):
    // the notice asks when the settings want it; true when the opening may go on.
    virtual bool ConfirmOpeningWindows(int count) = 0;
    // The panel's pages ask before opening more windows at once than this.
    static constexpr int kManyWindows = 10;

    // --- media windows
    virtual bool IsWMPUrl(const QString& url, bool bNoSound, bool bIncludePhoto, bool* bIsPhoto) const = 0;
    virtual bool IsAudioUrl(const QString& url) const = 0;
    // With a media library group node the window plays the group; sAlbum titles it.
    virtual void OpenWMPWindow(const QString& url, bool bNoAutoStart, bool bNoToolbar,
                               const MediaLibraryNode* oGroupNode = nullptr, const QString& sAlbum = {}) = 0;
    virtual void PauseMediaPlaying(bool bStop) = 0;
    // Writes the playlist of a media library group (its items' addresses, in tree order) titled
    // sTitle to sFile; false, after telling the user why under "Message", when it was not saved.
    virtual bool WriteTreeNodeToWPL(const QString& sFile, const MediaTree& tree, int groupNode,
                                    const QString& sTitle) = 0;
    // Opens an address the way it was recorded (a history entry, a saved window): a feed in a
    // feed window, media in a media window without toolbar after pausing the other players,
    // anything else as a page with the bars it had.
    void OpenAsRecorded(const QString& url, bool feed, bool adressbar, bool toolbar);
    // Whether an address of a page's file that the user opens may go to a window; when not, the
    // reason (MayOpenAddressFromFile) is also told in a message over the page.
    bool MayOpenFromPage(const QString& url, const QString& tag, QWidget* page, bool readFromWeb = false);

    // --- the main window's parts the panel follows
    // Builds the quick folder's menu anew (after the quick folder changed).
    virtual void RebuildQuickMenu() = 0;
    // The entries of the main window's search box, in order.
    virtual QStringList MainSearchTerms() const = 0;
    // Empties the list of the main window's search box.
    virtual void ClearMainSearchTerms() = 0;
    // A colour of the tab workspace that the panel's look follows: entry 1 the tabs' face,
    // entry 2 the workspace's ground.
    virtual QColor WorkspaceColour(int entry) const = 0;
    // The name of the desktop's appearance scheme; empty when none is recorded.
    virtual QString AppearanceScheme() const = 0;
};
