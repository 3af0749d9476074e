/*
 * Carries a theme number over to the parts of the main window. UpdateVisualStyle is the way in: it
 * sets the colour scheme, stores and applies the theme, then updates the menu marks, browser
 * windows, docking, tab strip and tool panel in turn. The later steps ask VisualThemes for the
 * current theme instead of receiving it, so the theme must be set before they run. The colour
 * scheme is static and shared: ApplyControlTheme writes it, also through the hook in
 * LangaugeUtils, and StylePopup reads it for the frame colour.
 */
#include "ui/mainwindow/ThemeManager.h"

#include "app/ErrorLog.h"
#include "app/LangaugeUtils.h"
#include "app/Probes.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/PopupNotifier.h"
#include "platform/ui/TabControlLook.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/ui/VisualThemes.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/ProgressDisplay.h"
#include "ui/mainwindow/SystemAppearance.h"
#include "ui/mainwindow/TabStripPlacement.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/toolpanel/frmTools.h"

#include <QAction>
#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QTabBar>

namespace {

// The theme commands in the order of their menu.
constexpr int kThemeCommands[] = {MainCommand::FirstTheme + 1, MainCommand::FirstTheme,
                                  MainCommand::FirstTheme + 2, MainCommand::FirstTheme + 3,
                                  MainCommand::FirstTheme + 4, MainCommand::FirstTheme + 5,
                                  MainCommand::FirstTheme + 6, MainCommand::FirstTheme + 7};
// The colour scheme that replaces a theme's own while the desktop's glass is on.
constexpr int kGlassScheme = 5;
const QColor kAccessBlue(118, 153, 199);

// LookOf uses the theme number as the index, so the order of the rows is fixed. The rows with
// true, 5 and 6, are the themes that show the suite progress bar.
const ThemeManager::Look kLooks[VisualThemes::kCount] = {
    {6, 0, false, 0, 1, {0, 1, 1, 0}},    // Office 2000
    {6, 1, false, 5, 2, {0, 1, 1, 0}},    // Office XP
    {1, 2, false, 3, 4, {1, 1, 1, 0}},    // Office 2003
    {6, 8, false, 0, 8, {0, 1, 1, 0}},    // Windows Native
    {1, 6, false, 9, 16, {1, 2, 0, 0}},   // Whidbey
    {1, 10, true, 10, 0, {1, 4, 1, 1}},   // Office 2007
    {1, 11, true, 11, 128, {1, 0, 1, 0}}, // Access 2007
    {4, 9, false, 3, 64, {1, 1, 1, 0}},   // Visual Studio 2008
};

// The popups' own themes: background and text colours.
struct PopupColours
{
    QColor background;
    QColor text;
};

// A number outside 2 to 5 gives two invalid colours, which StylePopup takes as the sign to remove
// the popup's style sheet.
PopupColours popupColoursOf(int popupTheme)
{
    switch (popupTheme) {
    case 2:
        return {QColor(221, 236, 254), QColor(21, 66, 139)};
    case 3:
        return {QColor(255, 255, 255), QColor(0, 0, 0)};
    case 4:
        return {QColor(227, 239, 255), QColor(21, 66, 139)};
    case 5:
        return {QColor(255, 255, 225), QColor(0, 0, 0)};
    default:
        return {};
    }
}

// The popups' frame by the control looks' colour scheme.
QColor frameOfScheme(int scheme)
{
    // A scheme without a case here gets a black frame.
    switch (scheme) {
    case 1:
        return QColor(59, 97, 156);
    case 4:
        return QColor(128, 128, 128);
    case kGlassScheme:
        return QColor(40, 40, 40);
    default:
        return QColor(0, 0, 0);
    }
}

} // namespace

// Null for a number that is not a theme, which callers must check. The pointer leads into the
// constant table, so it stays valid while the program runs.
const ThemeManager::Look* ThemeManager::LookOf(int theme)
{
    return VisualThemes::isTheme(theme) ? &kLooks[theme] : nullptr;
}

// Glass wins over the theme, even over an unknown one; without glass an unknown theme keeps the
// scheme now in use.
int ThemeManager::ColourSchemeFor(int theme, bool vistaOr7, bool glassEnabled)
{
    if (vistaOr7 && glassEnabled)
        return kGlassScheme;
    const Look* look = LookOf(theme);
    return look ? look->colourScheme : s_colourScheme;
}

// Static, so that its address fits the plain function hook in LangaugeUtils. It just stores the
// scheme: a popup that is already styled keeps its frame until StylePopup runs on it again.
void ThemeManager::ApplyControlTheme(int scheme, const QString& /*text*/)
{
    s_colourScheme = scheme;
}

void ThemeManager::StylePopup(PopupNotifier& popup, int popupTheme)
{
    const PopupColours colours = popupColoursOf(popupTheme);
    if (!colours.background.isValid()) {
        popup.setStyleSheet(QString());
        return;
    }
    // Qt paints a style sheet's background on a custom QWidget subclass only with this attribute
    // set.
    popup.setAttribute(Qt::WA_StyledBackground);
    popup.setStyleSheet(
        QStringLiteral("PopupNotifier { background: %1; border: 1px solid %2; }"
                       " QLabel { color: %3; }")
            .arg(colours.background.name(), frameOfScheme(s_colourScheme).name(), colours.text.name()));
}

ThemeManager::ThemeManager(QMainWindow& window, CommandBars& bars, TabWorkspace& workspace,
                           const BrowserRegistry& registry, TabStripPlacement& tabStrip,
                           ProgressDisplay& progress, ToolPaneDocking& docking, Prefer* prefer,
                           const PreferExt* preferExt)
    : QObject(&window), m_window(window), m_bars(bars), m_workspace(workspace), m_registry(registry),
      m_tabStrip(tabStrip), m_progress(progress), m_docking(docking), m_prefer(prefer), m_preferExt(preferExt)
{
    // There is one hook for the whole program, and the destructor clears it. A second manager
    // would take the hook over, so one should exist at a time.
    LangaugeUtils::applyControlTheme = &ThemeManager::ApplyControlTheme;
    window.installEventFilter(this);
}

ThemeManager::~ThemeManager()
{
    LangaugeUtils::applyControlTheme = nullptr;
}

void ThemeManager::SetSuiteGlobalStyle(bool vistaOr7, int scheme)
{
    // The registry is asked about glass only when vistaOr7 is true.
    ApplyControlTheme(vistaOr7 && SystemAppearance::IsDwmGlassEnabled() ? kGlassScheme : scheme, QString());
}

void ThemeManager::UpdateVisualStyle(int n)
{
    // Progress reports wait while the progress bars are swapped.
    m_progress.bResetProgress = true;
    AppInit::RunLogged(QStringLiteral("MDIForm1.UpdateVisualStyle()"), [&] {
        const AppInit::PlatformValues& platform = AppInit::Platform();
        if (const Look* look = LookOf(n))
            SetSuiteGlobalStyle(platform.bWinVista || platform.bWin7, look->colourScheme);
        // Must come before the update steps below, which read the theme back through
        // nVisualStyle().
        VisualThemes::SetVisualStyleGlobal(n);
        // Applying the stored look again, as every start does, leaves nothing to store.
        if (m_prefer && m_prefer->VisualStyle() != n) {
            m_prefer->setVisualStyle(static_cast<qint16>(n));
            m_prefer->SavePref();
        }
        VisualThemes::apply(n);
        m_bars.setFadedIcons(m_preferExt && m_preferExt->FadedIcons() != 0);
        CheckVisualStyleMenu(VisualThemes::nVisualStyle());
        UpdateBrowserStyles();
        UpdateDockingPaneStyle();
        if (m_registry.Browser.Count() == 1 && m_tabStrip.bTabVisible)
            m_tabStrip.SetTabVisible(true);
        UpdateWorkspaceStyle();
        // The tool panel's colours follow the tab workspace's new ones.
        if (m_docking.IsToolsFormLoaded())
            m_docking.Tools()->UpdateVisualStyle();
        // The window list and every other open window follow the application's look.
        m_tabStrip.TabEnsureVisible();
    });
    // Stands outside the logged step, so an early return inside it cannot leave the progress
    // reports waiting.
    m_progress.bResetProgress = false;
}

void ThemeManager::CheckVisualStyleMenu(int n)
{
    // The old marks are cleared first, so a single theme stays checked. The command id is
    // FirstTheme plus the theme number, whatever the item's place in the menu.
    for (int id : kThemeCommands) {
        if (QAction* command = m_bars.FindControl(id))
            command->setChecked(false);
    }
    if (QAction* command = m_bars.FindControl(MainCommand::FirstTheme + n))
        command->setChecked(true);
}

void ThemeManager::UpdateBrowserStyles()
{
    for (int i = 1; i <= m_registry.Browser.Count(); ++i)
        m_registry.Browser.Item(i)->UpdateVisualStyle(0);
}

void ThemeManager::UpdateWorkspaceStyle()
{
    const int theme = VisualThemes::nVisualStyle();
    const Look* look = LookOf(theme);
    // An unknown theme has no look and gets the common bar; the tab colours and margins then stay
    // as they are, through the return below.
    m_progress.ShowBarOfLook(look && look->suiteProgress);

    QTabBar* tabs = m_workspace.tabBar();
    if (m_preferExt) {
        m_workspace.setNewTabsLeft(m_preferExt->TabNewPosLeft() != 0);
        m_workspace.setTabIconsVisible(m_preferExt->TabIconVisible() != 0);
    }
    tabs->setExpanding(false);
    if (!look)
        return;
    m_tabAppearance = look->tabAppearance;
    tabs->setDocumentMode(look->tabAppearance != 0);
    // A tabColour of 0 means the theme names none: m_tabColour keeps the value of an earlier
    // theme, so the strip's colour can depend on what was chosen before.
    if (look->tabColour != 0)
        m_tabColour = look->tabColour;
    QPalette palette = VisualThemes::paletteOf(theme);
    // When the tab colour has no face of its own, the Button and Window colours of the theme's
    // palette stay.
    if (const QColor face = TabControlLook::FaceOf(m_tabColour); face.isValid()) {
        palette.setColor(QPalette::Button, face);
        palette.setColor(QPalette::Window, face);
    }
    if (theme == 6) {
        palette.setColor(QPalette::Light, kAccessBlue);
        palette.setColor(QPalette::Highlight, kAccessBlue);
    }
    tabs->setPalette(palette);
    tabs->setContentsMargins(look->marginA[0], look->marginA[1], look->marginA[2], look->marginA[3]);
    if (look->suiteProgress) {
        // Takes the Button colour from the palette as changed above, so the bar matches the tabs;
        // this has to follow the face colour step.
        QProgressBar* suiteBar = m_progress.ProgressBar1;
        QPalette bar = suiteBar->palette();
        bar.setColor(QPalette::Base, palette.color(QPalette::Button));
        bar.setColor(QPalette::Window, palette.color(QPalette::Button));
        suiteBar->setPalette(bar);
    }
}

void ThemeManager::UpdateDockingPaneStyle()
{
    const Look* look = LookOf(VisualThemes::nVisualStyle());
    if (look) {
        // The plain look docks without animation; the others animate.
        QMainWindow::DockOptions options = m_window.dockOptions();
        options.setFlag(QMainWindow::AnimatedDocks, look->dockingLook != 0);
        m_window.setDockOptions(options);
    }
    // Runs for an unknown theme too. The invalid QColor() tells the docking that there is no
    // accent colour; theme 6 passes the same blue that its tabs use.
    m_docking.ApplyLook(VisualThemes::nVisualStyle() == 6 ? kAccessBlue : QColor());
}

void ThemeManager::SysInfo1_SysColorsChanged()
{
    ApplySystemColors();
}

void ThemeManager::ApplySystemColors()
{
    // update() queues a repaint of each window and changes no colours itself.
    for (int i = 1; i <= m_registry.Browser.Count(); ++i)
        m_registry.Browser.Item(i)->update();
}

bool ThemeManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::ThemeChange)
        SysInfo1_SysColorsChanged();
    // The base class returns false, so the window still handles the theme change and its other
    // events itself.
    return QObject::eventFilter(watched, event);
}
