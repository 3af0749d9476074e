#include "ui/mainwindow/FullScreenController.h"

#include "app/ErrorLog.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/TabWorkspace.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/TabStripPlacement.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QToolBar>

namespace {

constexpr int kPlaying = 3;

bool checked(const CommandBars* bars, int id)
{
    const QAction* control = bars->FindControl(id);
    return control && control->isChecked();
}

} // namespace

FullScreenController::FullScreenController(MDIForm1& form) : QObject(&form), m_form(form)
{
    QWidget* background = form.Workspace()->mdiArea()->viewport();
    background->setMouseTracking(true);
    background->installEventFilter(this);
}

FullScreenController::Action FullScreenController::Decide(bool windowsOpen, bool fullScreenOn,
                                                          bool playsVideo, int playState,
                                                          bool playerFullScreen)
{
    if (!windowsOpen || !playsVideo)
        return fullScreenOn ? Action::Leave : Action::Enter;
    if (fullScreenOn && !playerFullScreen)
        return Action::Leave;
    return playState == kPlaying ? Action::FlipPlayer : Action::Nothing;
}

bool FullScreenController::FullScreenOn() const
{
    return checked(m_form.MDICommandBars(), MainCommand::FullScreen);
}

bool FullScreenController::PlaysVideo(frmBrowser* window)
{
    return window && window->bIsVideoWindow && m_form.services().media().IsWMPUrl(window->sVideoUrl);
}

void FullScreenController::TryFullScreen()
{
    AppInit::RunLogged(QStringLiteral("MDIForm1_TryFullScreen()"), [&] {
        frmBrowser* active = m_form.ActiveBrowser();
        const bool windowsOpen = m_form.Registry().Browser.Count() > 0;
        const bool fullScreenOn = FullScreenOn();
        const bool video = windowsOpen && PlaysVideo(active);
        MediaWindows& media = m_form.services().media();
        int playState = 0;
        bool playerFullScreen = false;
        if (video) {
            // In full screen with a video, a player that cannot answer is taken as not playing.
            try {
                playState = media.PlayerPlayState(active);
                playerFullScreen = media.PlayerFullScreen(active);
            } catch (const std::exception&) {
                if (!fullScreenOn)
                    throw;
            }
        }
        switch (Decide(windowsOpen, fullScreenOn, video, playState, playerFullScreen)) {
        case Action::Enter:
            SetFullScreen(true);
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
        m_form.CheckPageNavigation();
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
    CommandBars* bars = m_form.MDICommandBars();
    bStatusBeforeFull = checked(bars, MainCommand::StatusBar);
    bTabsBeforeFull = checked(bars, MainCommand::TabControl);
    if (bTabsBeforeFull)
        m_form.TabStrip().ToggleTabControl();
    if (bStatusBeforeFull)
        m_form.ToggleStatusBar();
    if (QAction* mark = bars->FindControl(MainCommand::FullScreen))
        mark->setChecked(true);
    ShowCaptionBar(false);
    if (frmBrowser* active = m_form.Registry().Browser.Count() > 0 ? m_form.ActiveBrowser() : nullptr) {
        nBarsBeforeFull = (active->CMDAdressbar->isVisibleTo(active) ? 2 : 0) +
                          (active->CMDToolbar->isVisibleTo(active) ? 1 : 0);
        nStateBeforeFull = active->WindowState();
        m_form.SetActiveFormState(active, 2);
        active->SetToolVisible(false);
    }
    m_form.setWindowState(m_form.windowState() | Qt::WindowMaximized);
}

void FullScreenController::Leave()
{
    // Taken first: giving the main window its caption back shows it anew, and the area loses
    // its active window for that moment.
    frmBrowser* active = m_form.Registry().Browser.Count() > 0 ? m_form.ActiveBrowser() : nullptr;
    CommandBars* bars = m_form.MDICommandBars();
    if (!checked(bars, MainCommand::StatusBar) && bStatusBeforeFull)
        m_form.ToggleStatusBar();
    if (!checked(bars, MainCommand::TabControl) && bTabsBeforeFull)
        m_form.TabStrip().ToggleTabControl();
    ShowCaptionBar(true);
    if (QAction* mark = bars->FindControl(MainCommand::FullScreen))
        mark->setChecked(false);
    if (m_form.Registry().Browser.Count() == 0)
        return;
    for (int i = 1; i <= m_form.Registry().Browser.Count(); ++i) {
        frmBrowser* window = m_form.Registry().Browser.Item(i);
        if (!window->bFullScreenWin)
            continue;
        if (nBarsBeforeFull == 1) {
            m_form.ToggleToolbar(window);
        } else if (nBarsBeforeFull == 2) {
            m_form.ToggleAddressBar(window);
        } else if (nBarsBeforeFull == 3) {
            m_form.ToggleAddressBar(window);
            m_form.ToggleToolbar(window);
        }
        m_form.SetActiveFormState(window, nStateBeforeFull);
        window->bFullScreenWin = false;
        break;
    }
    if (active) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(active->parentWidget()))
            m_form.Workspace()->mdiArea()->setActiveSubWindow(sub);
        m_form.SetActiveFormState(active, nStateBeforeFull);
    }
}

void FullScreenController::ShowCaptionBar(bool show)
{
    const bool wasVisible = m_form.isVisible();
    const Qt::WindowStates states = m_form.windowState();
    m_form.setWindowFlag(Qt::FramelessWindowHint, !show);
    // Changing the frame hides a shown window: show it again in the state it had.
    if (wasVisible) {
        m_form.setWindowState(states);
        m_form.show();
    }
}

void FullScreenController::BackgroundMouseMove(int y)
{
    if (y != 0)
        return;
    if (QWidget* menu = m_form.menuWidget())
        menu->setVisible(true);
}

bool FullScreenController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove)
        BackgroundMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint().y());
    return QObject::eventFilter(watched, event);
}
