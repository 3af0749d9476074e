#include "ui/mainwindow/LayoutCommands.h"

#include "app/AddressChecks.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/BrowserClassifiers.h"
#include "app/ErrorLog.h"
#include "app/ShellHelpers.h"
#include "app/UiText.h"
#include "layouts/LayoutItem.h"
#include "layouts/LayoutRecord.h"
#include "platform/RegularFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/services/MainWindow.h"
#include "ui/services/MainWindowLink.h"
#include "ui/services/Services.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QToolBar>

#include <utility>

using AppInit::UIText;

namespace {

const QString kFeedMarker = QStringLiteral("<FEED />");
const QString kNamesALayoutFile = QStringLiteral("A window of the layout names a layout file, not opened: ");

// What the layout file and the archive take of a window's geometry: its sub-window's place in
// the workspace, in twips, held to 16 bits.
QRect LayoutGeometryOf(const QMdiSubWindow& frame)
{
    const QRect pixels = frame.geometry();
    return {ClampToInt16(PixelsToTwips(pixels.x(), &frame)), ClampToInt16(PixelsToTwips(pixels.y(), &frame)),
            ClampToInt16(PixelsToTwips(pixels.width(), &frame)),
            ClampToInt16(PixelsToTwips(pixels.height(), &frame))};
}

void ApplyLayoutWindowState(QMdiSubWindow& frame, int state)
{
    if (state == 1)
        frame.showMinimized();
    else if (state == 2)
        frame.showMaximized();
    else
        frame.showNormal();
}

} // namespace

// One load of a layout's windows, a layout file's or an archived layout's, from its first window
// to its last. The program stays busy meanwhile (the main window does not close under it, the
// window-open queue waits) and the hourglass shows. After each window the event loop turns until
// that window has asked for its page, as a reload's does: each page is asked for while the next
// windows are made, and a later start is answered, whatever the layout's size. The windows not
// yet made are left once the program is ending (a close or a signal, which then ends it within
// seconds) or a later load request has closed the windows.
class LayoutCommands::WindowsLoad : public LayoutWindowOpener
{
public:
    WindowsLoad(LayoutCommands& commands, MainWindow& w)
        : m_commands(commands), m_window(w), m_outer(std::exchange(commands.m_opening, this))
    {
        m_window.SetWaitPointer(true);
    }
    ~WindowsLoad()
    {
        m_window.SetWaitPointer(false);
        m_commands.m_opening = m_outer;
    }
    WindowsLoad(const WindowsLoad&) = delete;
    WindowsLoad& operator=(const WindowsLoad&) = delete;

    bool GoesOn() const { return !m_replaced && !AppInit::ProgramEnding(); }
    void Replace() { m_replaced = true; }

    void SetNormalWinState(bool normal) override { m_window.SetNormalWinState(normal); }
    void OpenLayoutItem(const QString& sUrl, bool bAdress, bool bToolb, qint16 nLeft, qint16 nTop,
                        qint16 nWidth, qint16 nHeight, qint16 nState, const QString& sTit,
                        bool bNoPlay) override
    {
        if (GoesOn() && m_commands.OpenLayoutItem(sUrl, bAdress, bToolb, nLeft, nTop, nWidth, nHeight, nState,
                                                  sTit, bNoPlay))
            m_window.LetNewestWindowAsk();
    }

private:
    const AppInit::BusyGuard m_busy;
    LayoutCommands& m_commands;
    MainWindow& m_window;
    // The load this one runs inside of (a request made while that one opened its windows, whose
    // deferred load came in one of its turns of the event loop); it goes on no more.
    WindowsLoad* m_outer;
    bool m_replaced = false;
};

void LayoutCommands::ReplaceOpeningLoad()
{
    if (m_opening)
        m_opening->Replace();
}

QString LayoutCommands::LayoutFileFilter()
{
    return UIText(1126) + QStringLiteral(" (*.vtlt)|*.vtlt");
}

bool LayoutCommands::IsFeedCaption(const QString& caption)
{
    return caption.startsWith(kFeedMarker) && caption != kFeedMarker;
}

// ---------------------------------------------------------------- saving

FensterInfo LayoutCommands::CaptureWindow(frmBrowser& window, qint16 nr)
{
    FensterInfo captured;
    captured.Nr = nr;
    captured.Titel = window.sFormCaption;
    if (!window.sXmlFeedUrl.isEmpty()) {
        captured.URL = window.sXmlFeedUrl;
        // The marker alone marks nothing: a feed without a caption yet keeps its address there.
        captured.Titel =
            kFeedMarker + (window.sFormCaption.isEmpty() ? window.sXmlFeedUrl : window.sFormCaption);
    } else if (window.bIsVideoWindow) {
        captured.URL = window.sVideoUrl;
    } else {
        captured.URL = window.IsFolder() ? window.GetFolderUrl() : window.LocationURL();
    }
    captured.ToolbarVisible = window.CMDToolbar->isVisibleTo(&window);
    captured.AdressbarVisible = window.CMDAdressbar->isVisibleTo(&window);
    captured.WindowState = static_cast<qint16>(window.WindowState());
    if (QMdiSubWindow* frame = BrowserRegistry::SubWindowOf(&window)) {
        const bool minimised = captured.WindowState == 1;
        if (minimised)
            frame->showNormal();
        const QRect twips = LayoutGeometryOf(*frame);
        if (minimised)
            frame->showMinimized();
        captured.x = float(twips.x());
        captured.y = float(twips.y());
        captured.Breite = float(twips.width());
        captured.Hoehe = float(twips.height());
    }
    return captured;
}

QList<FensterInfo> LayoutCommands::CaptureOpenWindows()
{
    return m_mainWindow.Ask(QStringLiteral("LayoutCommands.CaptureOpenWindows()"), QList<FensterInfo>(),
                            [](MainWindow& w) {
                                QList<FensterInfo> windows;
                                qint16 nr = 0;
                                for (frmBrowser* window : w.BrowserWindows())
                                    windows << CaptureWindow(*window, ++nr);
                                return windows;
                            });
}

void LayoutCommands::SaveWindowLayout()
{
    m_mainWindow.Do(QStringLiteral("MDIForm1.SaveWindowLayout()"), [&](MainWindow& w) {
        AppInit::LockExternalInput(true);
        const QString file =
            ShowSaveFile(w.DialogOwner(), UIText(1125), AppInit::State().sDocumentsFolder + "/",
                         LayoutFileFilter(), Dialogs::Overwrite::Silently);
        AppInit::LockExternalInput(false);
        if (file.isEmpty())
            return;
        w.SetWaitPointer(true);
        QList<LayoutFileWindow> windows;
        for (const FensterInfo& window : CaptureOpenWindows())
            windows << LayoutFileWindow::Of(window);
        const QString failure = Layout().SaveLayout(file, windows);
        w.SetWaitPointer(false);
        if (!failure.isEmpty())
            ShowLayoutError(w, failure + " (" + file + ")");
    });
}

// ---------------------------------------------------------------- load requests

void LayoutCommands::ChooseWindowLayout()
{
    LoadWindowLayout(SelectLayoutFile());
}

QString LayoutCommands::SelectLayoutFile()
{
    return m_mainWindow.Ask(QStringLiteral("MDIForm1.SelectLayoutFile()"), QString(), [](MainWindow& w) {
        AppInit::LockExternalInput(true);
        const QString file = ShowOpenFile(w.DialogOwner(), UIText(1124), AppInit::State().sDocumentsFolder,
                                          LayoutFileFilter(), 1);
        // A chosen file keeps outside input refused until its deferred load; nothing follows a
        // cancel, so it gives it back now.
        if (file.isEmpty())
            AppInit::LockExternalInput(false);
        return file;
    });
}

void LayoutCommands::CloseForLoad(MainWindow& w, bool resetState)
{
    if (frmBrowser* active = w.ActiveBrowser()) {
        BrowserRegistry::SetWindowState(active, 0);
        // Each closing window leaves its own state for the next one.
        w.CloseAllBrowser(false);
    } else if (resetState) {
        w.SetLastWindowState(0);
    }
}

void LayoutCommands::LoadWindowLayout(const QString& sF)
{
    m_mainWindow.Do(QStringLiteral("MDIForm1.LoadWindowLayout()"), [&](MainWindow& w) {
        if (sF.isEmpty())
            return;
        // The whole file is read and checked before any window closes for it: a file that is
        // refused closes nothing, so no page and nothing typed into one is lost for it.
        auto layout = std::make_unique<Layout>();
        w.SetWaitPointer(true);
        const Layout::LoadResult read = layout->ReadLayout(sF);
        w.SetWaitPointer(false);
        if (read.kind != Layout::LoadResult::Loaded) {
            ShowLoadFailure(w, sF, read);
            // No deferred load follows to accept outside input again after the load dialog.
            AppInit::LockExternalInput(false);
            return;
        }
        // Nor does a layout of which no window would open close the windows it would leave none in
        // place of.
        if (const QString none = NoWindowOpensReason(QStringLiteral("The layout file \"%1\"").arg(sF),
                                                     layout->WindowAddresses());
            !none.isEmpty()) {
            AppInit::LogError(none, 0, QStringLiteral("MDIForm1.LoadWindowLayout()"));
            ShowLayoutError(w, none);
            AppInit::LockExternalInput(false);
            return;
        }
        m_checkedLayout = {sF, std::move(layout)};
        ReplaceOpeningLoad();
        CloseForLoad(w, true);
        w.StartWaitMethod(kLoadFileAction, kLoadDelayMs, sF);
    });
}

void LayoutCommands::ArchivAnordnungLaden(const QString& sFile, const QString& layoutName)
{
    m_mainWindow.Do(QStringLiteral("MDIForm1.ArchivAnordnungLaden()"), [&](MainWindow& w) {
        if (sFile.isEmpty())
            return;
        // The whole window file is read before any window closes for it: one that cannot be read
        // whole, or of which no window would open, would leave nothing or part of the layout in
        // place of the windows it closed. It closes none and says why, naming the layout.
        ArchivedLayout read = ReadArchivedLayout(sFile, layoutName);
        if (!read.failure.isEmpty()) {
            ShowLayoutError(w, read.failure);
            // No deferred load follows to accept outside input again.
            AppInit::LockExternalInput(false);
            return;
        }
        m_checkedArchive = std::move(read);
        ReplaceOpeningLoad();
        CloseForLoad(w, false);
        w.StartWaitMethod(kLoadArchiveAction, kLoadDelayMs, sFile);
    });
}

// ---------------------------------------------------------------- loading

void LayoutCommands::LoadLayout(const QString& file)
{
    m_mainWindow.Do(QStringLiteral("Layout.LoadLayout()"), [&](MainWindow& w) {
        Layout::LoadResult result;
        {
            WindowsLoad load(*this, w);
            result = Layout().LoadLayout(file, load);
        }
        ShowLoadFailure(w, file, result);
    });
}

void LayoutCommands::ShowLoadFailure(MainWindow& w, const QString& file, const Layout::LoadResult& result)
{
    if (result.kind == Layout::LoadResult::WrongRoot)
        ShowLayoutError(w, UIText(1110) + QStringLiteral(" (") + file + u')');
    else if (result.kind == Layout::LoadResult::Failed)
        ShowLayoutError(w, result.description);
}

void LayoutCommands::LoadLayoutFile(const QString& file)
{
    AppInit::LockExternalInput(false);
    CheckedLayout checked = std::exchange(m_checkedLayout, {});
    if (file.isEmpty())
        return;
    m_mainWindow.Do(QStringLiteral("MDIForm1.LoadLayoutFile()"),
                    [](MainWindow& w) { w.DialogOwner()->activateWindow(); });
    // The windows open from the file as it was read and checked before the others closed.
    if (checked.file != file || !checked.layout) {
        LoadLayout(file);
        return;
    }
    m_mainWindow.Do(QStringLiteral("Layout.LoadLayout()"), [&](MainWindow& w) {
        WindowsLoad load(*this, w);
        checked.layout->OpenLayoutWindows(load);
    });
}

LayoutCommands::ArchivedLayout LayoutCommands::ReadArchivedLayout(const QString& file,
                                                                  const QString& layoutName)
{
    const QString folder = AppInit::State().sWltFolder;
    LayoutItem layout(folder);
    layout.SetFilename(file);
    ArchivedLayout read{file, {}, {}};
    QString why;
    if (layout.Filename().isEmpty()) {
        why = QStringLiteral("it is no window file of the layout folder");
    } else {
        // Opening reads: a missing window file (of an archive the page found read-only) stays
        // missing.
        layout.LoadAllFensterInfos(LayoutItem::MissingFile::Leave);
        // An empty window file is what a save with no window open writes: a layout of no window,
        // which closes the open windows and opens none. Only a missing one is no layout.
        if (layout.IsDamaged())
            why = layout.Damage();
        else if (layout.colFensterInfo.isEmpty() &&
                 RegularFile::KindAt(QDir(folder).filePath(file)) == RegularFile::Kind::Nothing)
            why = QStringLiteral("it is not there");
    }
    // A deferred load that finds no request's read (another request took its place) knows no name.
    const QString named = layoutName.isEmpty() ? QStringLiteral("The archived layout")
                                               : QStringLiteral("The layout \"%1\"").arg(layoutName);
    if (why.isEmpty()) {
        QStringList addresses;
        for (const FensterInfo& window : layout.colFensterInfo)
            addresses << window.URL.trimmed();
        read.failure = NoWindowOpensReason(named, addresses);
        if (read.failure.isEmpty())
            read.windows = layout.colFensterInfo;
    } else {
        const QString path = layout.Filename().isEmpty() ? file : QDir(folder).filePath(file);
        read.failure = QStringLiteral("%1 is not opened: its window file %2 cannot be read whole; %3.")
                           .arg(named, AppInit::StoreFileName(path), why);
    }
    if (read.failure.isEmpty())
        return read;
    AppInit::LogError(read.failure, 0, QStringLiteral("MDIForm1.ArchivAnordnungLaden()"));
    return read;
}

void LayoutCommands::LoadArchiveLayout(const QString& file)
{
    AppInit::LockExternalInput(false);
    ArchivedLayout checked = std::exchange(m_checkedArchive, {});
    if (file.isEmpty())
        return;
    m_mainWindow.Do(QStringLiteral("MDIForm1.LoadArchiveLayout()"), [&](MainWindow& w) {
        {
            WindowsLoad load(*this, w);
            w.DialogOwner()->activateWindow();
            // The windows open as the load request read them whole, before the others closed.
            if (checked.file != file)
                checked = ReadArchivedLayout(file, QString());
            if (!checked.windows.isEmpty()) {
                load.SetNormalWinState(true);
                bool bNoPlay = false;
                for (const FensterInfo& window : checked.windows) {
                    if (!load.GoesOn())
                        break;
                    const QString url = window.URL.trimmed();
                    load.OpenLayoutItem(url, window.AdressbarVisible, window.ToolbarVisible,
                                        ClampToInt16(window.x), ClampToInt16(window.y),
                                        ClampToInt16(window.Breite), ClampToInt16(window.Hoehe),
                                        window.WindowState, window.Titel, bNoPlay);
                    // Only the first media window of an archived layout starts playing.
                    if (w.services().media().IsWMPUrlWithOptions(url, false, false))
                        bNoPlay = true;
                }
                load.SetNormalWinState(false);
            }
        }
        if (!checked.failure.isEmpty())
            ShowLayoutError(w, checked.failure);
    });
}

// ---------------------------------------------------------------- one window

QString LayoutCommands::RefusedWindowReason(const QString& url)
{
    if (QString refused = AppInit::RefusedAddressReason(url, false); !refused.isEmpty())
        return refused;
    if (BrowserClassifiers::IsLayoutTemplateFile(url))
        return kNamesALayoutFile + url;
    return {};
}

QString LayoutCommands::NoWindowOpensReason(const QString& named, const QStringList& addresses)
{
    if (addresses.isEmpty())
        return {};
    QString first;
    for (const QString& address : addresses) {
        const QString refused = RefusedWindowReason(address);
        if (refused.isEmpty())
            return {};
        if (first.isEmpty())
            first = refused;
    }
    return QStringLiteral("%1 is not opened: none of its windows would open (the first one: %2).")
        .arg(named, first);
}

bool LayoutCommands::OpenLayoutItem(const QString& sUrl, bool bAdress, bool bToolb, qint16 nLeft, qint16 nTop,
                                    qint16 nWidth, qint16 nHeight, qint16 nState, const QString& sTit,
                                    bool bNoPlay)
{
    const QString tag = QStringLiteral("MDIForm1.OpenLayoutItem()");
    return m_mainWindow.Ask(tag, false, [&](MainWindow& w) {
        if (!w.MayOpenAddressFromFile(sUrl, tag))
            return false;
        // A layout file is no window of a layout: its window would load it in place of the
        // layout being opened, and a layout that names itself would do so without end.
        if (BrowserClassifiers::IsLayoutTemplateFile(sUrl)) {
            AppInit::LogError(kNamesALayoutFile + sUrl, 0, tag);
            return false;
        }
        frmBrowser* previousActive = w.ActiveBrowser();
        const bool feed = IsFeedCaption(sTit);
        frmBrowser* window = w.CreateBrowserWindowAt(feed ? QStringLiteral("about:blank") : sUrl);
        if (!window)
            return false; // the window limit, which the main window has shown; the next window meets it too
        MediaWindows& media = w.services().media();
        if (media.IsWMPUrlWithOptions(sUrl, false, false)) {
            const QString page = media.CreateLocalWMPFile(sUrl, window->WindowHandle(), bNoPlay);
            window->sVideoUrl = sUrl;
            window->bWMAutoStart = false;
            window->bIsVideoWindow = true;
            if (!page.isEmpty())
                window->brwWebBrowser->Navigate(page);
        } else if (feed) {
            window->NavigateToFeed(sUrl);
        } else {
            window->Navigate(QString());
        }
        if (nWidth > 0)
            PlaceLayoutWindow(w, window, previousActive, bAdress, bToolb, nLeft, nTop, nWidth, nHeight,
                              nState);
        return true;
    });
}

void LayoutCommands::PlaceLayoutWindow(MainWindow& w, frmBrowser* window, frmBrowser* previousActive,
                                       bool bAdress, bool bToolb, qint16 nLeft, qint16 nTop, qint16 nWidth,
                                       qint16 nHeight, qint16 nState)
{
    QMdiSubWindow* frame = BrowserRegistry::SubWindowOf(window);
    try {
        // The window keeps the state creation gave it when it or the window before it is not
        // normal: a maximised layout stays maximised.
        const bool previousNormal = !previousActive || previousActive->WindowState() == 0;
        if (frame && window->WindowState() == 0 && previousNormal) {
            if (nHeight < 0)
                throw AppError(QStringLiteral("A window of the layout has the height %1").arg(nHeight),
                               ErrorNumber::InvalidProcedureCall);
            frame->setGeometry(TwipsToPixels(nLeft, frame), TwipsToPixels(nTop, frame),
                               TwipsToPixels(nWidth, frame), TwipsToPixels(nHeight, frame));
            ApplyLayoutWindowState(*frame, nState);
        }
        const bool anyBar = bToolb || bAdress;
        window->CMDAnim->setVisible(anyBar);
        window->CMDToolbar->setVisible(bToolb);
        window->CMDAdressbar->setVisible(bAdress);
        window->SetBarPosLeft();
    } catch (const AppError& error) {
        AppInit::LogError(error.description(), error.number(), QStringLiteral("MDIForm1.OpenLayoutItem()"));
        ShowLayoutError(w, error.description());
        if (frame)
            frame->close();
    }
}

void LayoutCommands::ShowLayoutError(MainWindow& w, const QString& text)
{
    const AppInit::ExternalInputLock lock;
    ShowMessage(w.DialogOwner(), QMessageBox::Warning, UIText(1114), text);
}
