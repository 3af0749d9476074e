/*
 * Switches the main window in and out of full screen, with the check mark of the full-screen
 * command as the record of which state it is in. TryFullScreen gathers the facts, lets Decide
 * choose, and acts on the answer. Enter notes the bars and the window state before it changes
 * them, and Leave uses these notes to toggle back what was on. The window marked with
 * bFullScreenWin on entry is the one whose bars Leave restores. Separately, an event filter on the
 * workspace background watches for the pointer at the top edge.
 */
#include "ui/mainwindow/FullScreenController.h"

#include "app/ErrorLog.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/TabWorkspace.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/BarToggles.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/PageNavigationMirror.h"
#include "ui/mainwindow/TabStripPlacement.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QToolBar>
#include <QWindow>

namespace {

constexpr int kPlaying = 3;

// A command without a control counts as unchecked, so Enter does not try to switch its bar off.
bool checked(const CommandBars& bars, int id)
{
    const QAction* control = bars.FindControl(id);
    return control && control->isChecked();
}

} // namespace

FullScreenController::FullScreenController(QMainWindow& window, TabWorkspace& workspace,
                                           const CommandBars& bars, const BrowserRegistry& registry,
                                           TabStripPlacement& tabStrip, BarToggles& toggles,
                                           PageNavigationMirror& mirror, const Services& services)
    : QObject(&window), m_window(window), m_workspace(workspace), m_bars(bars), m_registry(registry),
      m_tabStrip(tabStrip), m_toggles(toggles), m_mirror(mirror), m_services(services)
{
    QWidget* background = workspace.mdiArea()->viewport();
    // Without tracking, the viewport would get move events only while a mouse button is held down.
    background->setMouseTracking(true);
    background->installEventFilter(this);
}

FullScreenController::Action FullScreenController::Decide(bool windowsOpen, bool fullScreenOn,
                                                          bool playsVideo, int playState,
                                                          bool playerFullScreen)
{
    if (!windowsOpen || !playsVideo)
        return fullScreenOn ? Action::Leave : Action::Enter;
    // From here on a video is in the active window. In full screen, a player without its own
    // display means Leave, even while playing. Otherwise state 3 flips the player, and a state
    // such as 2 does nothing.
    if (fullScreenOn && !playerFullScreen)
        return Action::Leave;
    return playState == kPlaying ? Action::FlipPlayer : Action::Nothing;
}

bool FullScreenController::FullScreenOn() const
{
    return checked(m_bars, MainCommand::FullScreen);
}

bool FullScreenController::PlaysVideo(frmBrowser* window)
{
    return window && window->bIsVideoWindow && m_services.media().IsWMPUrl(window->sVideoUrl);
}

void FullScreenController::TryFullScreen()
{
    AppInit::RunLogged(QStringLiteral("MDIForm1_TryFullScreen()"), [&] {
        frmBrowser* active = m_registry.Active();
        const bool windowsOpen = m_registry.Browser.Count() > 0;
        const bool fullScreenOn = FullScreenOn();
        const bool video = windowsOpen && PlaysVideo(active);
        MediaWindows& media = m_services.media();
        int playState = 0;
        bool playerFullScreen = false;
        if (video) {
            // In full screen with a video, a player that cannot answer is taken as not playing.
            try {
                playState = media.PlayerPlayState(active);
                playerFullScreen = media.PlayerFullScreen(active);
            } catch (const std::exception&) {
                // In full screen the error is swallowed and playerFullScreen stays false, so
                // Decide answers Leave and the user can still get out. Outside it the error goes
                // on to the logged wrapper.
                if (!fullScreenOn)
                    throw;
            }
        }
        switch (Decide(windowsOpen, fullScreenOn, video, playState, playerFullScreen)) {
        case Action::Enter:
            SetFullScreen(true);
            // Set after entering, this mark lets Leave find the window again even if another one
            // is active by then.
            if (active)
                active->bFullScreenWin = true;
            break;
        case Action::Leave:
            SetFullScreen(false);
            break;
        case Action::FlipPlayer:
            try {
                media.SetPlayerFullScreen(active, !playerFullScreen);
            } catch (const std::exception&) {
                if (!fullScreenOn)
                    throw;
            }
            break;
        case Action::Nothing:
            break;
        }
        // Runs after each of the actions, Nothing included, but not when an exception was passed
        // on above.
        m_mirror.CheckPageNavigation();
    });
}

void FullScreenController::SetFullScreen(bool on)
{
    if (on)
        Enter();
    else
        Leave();
}

void FullScreenController::Enter()
{
    // Both marks are read before either toggle runs, since the toggles change what the marks say.
    bStatusBeforeFull = checked(m_bars, MainCommand::StatusBar);
    bTabsBeforeFull = checked(m_bars, MainCommand::TabControl);
    if (bTabsBeforeFull)
        m_tabStrip.ToggleTabControl();
    if (bStatusBeforeFull)
        m_toggles.ToggleStatusBar();
    if (QAction* mark = m_bars.FindControl(MainCommand::FullScreen))
        mark->setChecked(true);
    ShowCaptionBar(false);
    if (frmBrowser* active = m_registry.Browser.Count() > 0 ? m_registry.Active() : nullptr) {
        // The two bars add up to one number: address bar alone 2, toolbar alone 1, both 3, none 0.
        // isVisibleTo asks about the bar within its window, so the answer holds even if the window
        // itself is not on screen.
        nBarsBeforeFull = (active->CMDAdressbar->isVisibleTo(active) ? 2 : 0) +
                          (active->CMDToolbar->isVisibleTo(active) ? 1 : 0);
        // Read before the next line maximises the window, or 2 would be noted whatever the state
        // had been.
        nStateBeforeFull = active->WindowState();
        BrowserRegistry::SetWindowState(active, 2);
        active->SetToolVisible(false);
    }
    // Adding the flag keeps the other state flags of the main window.
    m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
}

void FullScreenController::Leave()
{
    // Taken first: giving the main window its caption back shows it anew, and the area loses
    // its active window for that moment.
    frmBrowser* active = m_registry.Browser.Count() > 0 ? m_registry.Active() : nullptr;
    // These are toggles, so each runs only if its bar is off now and was on before. A bar switched
    // on again during full screen stays on.
    if (!checked(m_bars, MainCommand::StatusBar) && bStatusBeforeFull)
        m_toggles.ToggleStatusBar();
    if (!checked(m_bars, MainCommand::TabControl) && bTabsBeforeFull)
        m_tabStrip.ToggleTabControl();
    ShowCaptionBar(true);
    if (QAction* mark = m_bars.FindControl(MainCommand::FullScreen))
        mark->setChecked(false);
    if (m_registry.Browser.Count() == 0)
        return;
    for (int i = 1; i <= m_registry.Browser.Count(); ++i) {
        frmBrowser* window = m_registry.Browser.Item(i);
        // Only the first marked window gets its bars and state back; its mark is cleared and the
        // loop ends there.
        if (!window->bFullScreenWin)
            continue;
        if (nBarsBeforeFull == 1) {
            m_toggles.ToggleToolbar(window);
        } else if (nBarsBeforeFull == 2) {
            m_toggles.ToggleAddressBar(window);
        } else if (nBarsBeforeFull == 3) {
            m_toggles.ToggleAddressBar(window);
            m_toggles.ToggleToolbar(window);
        }
        BrowserRegistry::SetWindowState(window, nStateBeforeFull);
        window->bFullScreenWin = false;
        break;
    }
    if (active) {
        // Makes the window taken at the start active again, after the caption change and the
        // toggles. It then takes the noted state too, even if it is not the marked window.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(active->parentWidget()))
            m_workspace.mdiArea()->setActiveSubWindow(sub);
        BrowserRegistry::SetWindowState(active, nStateBeforeFull);
    }
}

void FullScreenController::ShowCaptionBar(bool show)
{
    Qt::WindowFlags flags = m_window.windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, !show);
    // This records the flags in the widget without telling the window system, so the native
    // window, where one exists, is given the same flags next.
    m_window.overrideWindowFlags(flags);
    if (QWindow* native = m_window.windowHandle())
        native->setFlags(flags);
}

void FullScreenController::BackgroundMouseMove(int y)
{
    // The position is relative to the background viewport, so only its topmost pixel row counts.
    if (y != 0)
        return;
    if (QWidget* menu = m_window.menuWidget())
        menu->setVisible(true);
}

bool FullScreenController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove)
        BackgroundMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint().y());
    // The move is observed and not consumed: the base filter returns false, so the viewport still
    // receives it.
    return QObject::eventFilter(watched, event);
}
