#pragma once

#include "layouts/Layout.h"
#include "ui/services/WindowLayouts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class MainWindow;
class MainWindowLink;
class frmBrowser;

// The main window's side of window layouts, the WindowLayouts service: the commands that save
// the open windows as a layout file and load one, the requests that close every window and
// load a layout file or an archived layout 150 ms later (the main window's deferred actions 1
// and 5), and the opening of one window of a layout with its address, geometry, state and bars.
// Made by the wiring before the main window exists; it asks the link for the main window at
// each call.
class LayoutCommands : public WindowLayouts
{
public:
    // The main window's deferred actions that load a layout, and how long they wait.
    static constexpr int kLoadFileAction = 1;
    static constexpr int kLoadArchiveAction = 5;
    static constexpr int kLoadDelayMs = 150;

    explicit LayoutCommands(MainWindowLink& mainWindow) : m_mainWindow(mainWindow) {}

    // --- the service
    // Opens the windows of a layout file at once (the start-up's layout).
    void LoadLayout(const QString& file) override;
    // Reads and checks the whole layout file; then closes every window and opens the file's
    // windows after the delay. A file that is refused, or of which no window would open
    // (NoWindowOpensReason), says why, naming the file, and closes nothing; nothing for "".
    void LoadWindowLayout(const QString& sF) override;
    // Reads the archived layout's whole window file; then closes every window and opens the
    // layout's windows after the delay. A window file that cannot be read whole says why, naming
    // the layout and the file, and closes nothing; so does a layout of which no window would open
    // (NoWindowOpensReason), naming the layout.
    void ArchivAnordnungLaden(const QString& sFile, const QString& layoutName) override;
    // The deferred actions: they release the input lock the load dialog took, then load.
    void LoadLayoutFile(const QString& file) override;
    void LoadArchiveLayout(const QString& file) override;
    // Command 1004: the save dialog, then the open windows written to the file chosen.
    void SaveWindowLayout() override;
    // Command 1005: the load dialog, then LoadWindowLayout with the file chosen.
    void LoadWindowLayoutCmd() override { ChooseWindowLayout(); }
    QList<FensterInfo> CaptureOpenWindows() override;

    // --- the commands' steps
    void ChooseWindowLayout();
    // The load dialog's file, "" when cancelled. Outside input stays refused after a choice,
    // until the deferred load starts; a cancel accepts it again at once.
    QString SelectLayoutFile();
    // Opens one window of a layout (see LayoutWindowOpener); true when a window was made.
    // Addresses that would run script (javascript:, vbscript:, data:) or name a shell namespace
    // ("::") are not opened, as for a window opened alone from the layout page
    // (MainWindow::MayOpenAddressFromFile).
    bool OpenLayoutItem(const QString& sUrl, bool bAdress, bool bToolb, qint16 nLeft, qint16 nTop,
                        qint16 nWidth, qint16 nHeight, qint16 nState, const QString& sTit, bool bNoPlay);

    // Why OpenLayoutItem opens no window at the address; "" when it opens one.
    static QString RefusedWindowReason(const QString& url);
    // Why the layout named (its file or its name) is not opened: it holds windows and
    // OpenLayoutItem would refuse every one of its addresses (telling the first one's reason), so
    // that its load would close the open windows for none. "" when a window opens, and for a
    // layout of no window, which closes the open windows and opens none, as saved.
    static QString NoWindowOpensReason(const QString& named, const QStringList& addresses);

    // The layout dialogs' one filter, in the common dialog's form.
    static QString LayoutFileFilter();
    // A window as a layout holds it (the layout file and the archive alike): its address by kind
    // (feed, media, folder, page), its caption (feed windows marked), bars, state and its
    // sub-window's geometry in twips, held to 16 bits. A minimised window is measured in the
    // normal state and minimised again.
    static FensterInfo CaptureWindow(frmBrowser& window, qint16 nr);
    // The caption marks a feed window: it begins with "<FEED />" and holds more than that.
    static bool IsFeedCaption(const QString& caption);

private:
    // A new load request closes the windows: the load opening windows now, if any, opens no more.
    void ReplaceOpeningLoad();
    // A layout file read and checked whole by a load request, whose windows its deferred load
    // opens.
    struct CheckedLayout
    {
        QString file;
        std::unique_ptr<Layout> layout;
    };

    // One load of a layout's windows, from its first window to its last (see the .cpp).
    class WindowsLoad;
    // What a layout file that was refused says, naming the file.
    static void ShowLoadFailure(MainWindow& w, const QString& file, const Layout::LoadResult& result);
    // Closes every window for a load request; with none active, the next window's state is
    // set to normal when resetState says so.
    static void CloseForLoad(MainWindow& w, bool resetState);
    // An archived layout read by a load request, whose windows its deferred load opens: every
    // window of the window file, or none and why, naming the layout and the file.
    struct ArchivedLayout
    {
        QString file;
        QList<FensterInfo> windows;
        QString failure;
    };
    // Reads the window file (a name inside the archive's folder) whole; a file that is missing,
    // lies outside the archive or cannot be read whole gives a failure, which is logged. An empty
    // one is a layout of no window.
    static ArchivedLayout ReadArchivedLayout(const QString& file, const QString& layoutName);
    static void ShowLayoutError(MainWindow& w, const QString& text);
    // Places the new window and sets its bars; a window that refuses is closed after a message.
    static void PlaceLayoutWindow(MainWindow& w, frmBrowser* window, frmBrowser* previousActive, bool bAdress,
                                  bool bToolb, qint16 nLeft, qint16 nTop, qint16 nWidth, qint16 nHeight,
                                  qint16 nState);

    MainWindowLink& m_mainWindow;
    CheckedLayout m_checkedLayout;
    ArchivedLayout m_checkedArchive;
    // The load opening windows now; none between loads.
    WindowsLoad* m_opening = nullptr;
};
