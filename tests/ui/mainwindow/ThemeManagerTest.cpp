/*
 * Checks what a theme change does to the main window: the menu mark, the stored setting, the
 * progress bar in the status bar, tabs, icons and the tool panel. Most tests call
 * UpdateVisualStyle with a theme from 0 to 7 and then look at the widgets; one uses the menu
 * commands, whose ids are FirstTheme plus that number. The colour scheme also depends on the
 * system's glass setting, which the last test supplies through the registry.
 */
#include "ui/mainwindow/ThemeManager.h"
#include "MainWindowFixture.h"
#include "RegistryValues.h"
#include "app/LangaugeUtils.h"
#include "app/settings/cRegistry.h"
#include "platform/ui/PopupNotifier.h"
#include "platform/ui/StatusBarPanes.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/ui/VisualThemes.h"
#include "ui/mainwindow/ProgressDisplay.h"
#include "ui/mainwindow/SystemAppearance.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/toolpanel/frmTools.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QSet>
#include <QTabBar>

class ThemeManagerTest : public MainWindowFixture
{
protected:
    QList<int> checkedThemes() const
    {
        QList<int> out;
        for (int id = MainCommand::FirstTheme; id <= MainCommand::FirstTheme + 7; ++id) {
            if (find(id)->isChecked())
                out << id;
        }
        return out;
    }
};

TEST(ThemeLooks, ColourSchemeIsGlassOnlyOnVistaOrSevenWithGlass)
{
    // The scheme of each theme without glass, by theme number. Both arguments must be true for 5
    // to replace it: theme 2 gives 1 with either one alone and 5 with both.
    const int table[] = {6, 6, 1, 6, 1, 1, 1, 4};
    for (int theme = 0; theme < 8; ++theme) {
        EXPECT_EQ(ThemeManager::ColourSchemeFor(theme, false, true), table[theme]) << theme;
        EXPECT_EQ(ThemeManager::ColourSchemeFor(theme, true, false), table[theme]) << theme;
        EXPECT_EQ(ThemeManager::ColourSchemeFor(theme, true, true), 5) << theme;
    }
    // Numbers outside 0 to 7 give an empty result, not the look of a neighbouring theme.
    EXPECT_FALSE(ThemeManager::LookOf(8));
    EXPECT_FALSE(ThemeManager::LookOf(-1));
}

TEST_F(ThemeManagerTest, EachThemeIsCheckedAloneSavedAndLooksDifferent)
{
    makeForm();
    open();
    // Holds the raw pixels of each screenshot. Two themes that look alike would fall together into
    // one entry and leave fewer than 8.
    QSet<QByteArray> looks;
    // The themes in the order of their menu.
    for (int theme : {1, 0, 2, 3, 4, 5, 6, 7}) {
        const int command = MainCommand::FirstTheme + theme;
        form->MDICommandBars_Execute(command);
        EXPECT_EQ(checkedThemes(), QList<int>{command});
        EXPECT_EQ(VisualThemes::nVisualStyle(), theme);
        EXPECT_EQ(form->VisualTheme(), theme);
        EXPECT_FALSE(form->Progress().bResetProgress);
        // Loaded from the file inside the loop, so each change must be saved at once.
        Prefer stored;
        stored.LoadPref();
        EXPECT_EQ(stored.VisualStyle(), theme);

        settle();
        const QImage shot = form->grab().toImage();
        looks.insert(QByteArray(reinterpret_cast<const char*>(shot.constBits()), shot.sizeInBytes()));
    }
    EXPECT_EQ(looks.size(), 8);
}

TEST_F(ThemeManagerTest, SuiteThemesShowTheSuiteBarAndExactlyOneBarSitsInThePane)
{
    makeForm();
    QLabel* pane = form->MainBars->ProgressPane;
    // The order switches between suite and other themes, so the two bars have to change places in
    // both directions.
    for (int theme : {5, 2, 6, 0, 7}) {
        form->UpdateVisualStyle(theme);
        const bool suite = theme == 5 || theme == 6;
        QProgressBar* inPane = suite ? form->Progress().ProgressBar1 : form->Progress().ProgressBar2;
        QProgressBar* other = suite ? form->Progress().ProgressBar2 : form->Progress().ProgressBar1;
        EXPECT_EQ(inPane->parentWidget(), pane) << theme;
        EXPECT_NE(other->parentWidget(), pane) << theme;
        EXPECT_TRUE(inPane->isVisibleTo(pane)) << theme;
        EXPECT_TRUE(other->isHidden()) << theme;
        EXPECT_EQ(pane->width(), 110);
    }
}

TEST_F(ThemeManagerTest, Theme5KeepsTheTabColourOfTheThemeBefore)
{
    makeForm();
    const struct
    {
        int before;
        int colour;
    } cases[] = {{4, 16}, {6, 128}, {0, 1}};
    // Theme 5 has no tab colour of its own: after theme 4 the code is 16, after theme 6 it is 128.
    // The appearance code is 10 whichever theme came before.
    for (const auto& c : cases) {
        form->UpdateVisualStyle(c.before);
        form->UpdateVisualStyle(5);
        EXPECT_EQ(form->Themes().TabColourCode(), c.colour) << c.before;
        EXPECT_EQ(form->Themes().TabAppearanceCode(), 10);
    }
}

TEST_F(ThemeManagerTest, TheStoredThemeAppliedAgainWritesNoSettings)
{
    makeForm();
    const QString file = AppInit::State().sSysFolder + "/Pref.vtp";
    // With the file gone, a write shows by the file coming back.
    ASSERT_TRUE(QFile::remove(file));
    form->UpdateVisualStyle(prefer->VisualStyle());
    EXPECT_FALSE(QFile::exists(file));
    // Picks a theme that surely differs from the stored one: 3 if that is 2, otherwise 2.
    form->UpdateVisualStyle(prefer->VisualStyle() == 2 ? 3 : 2);
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(ThemeManagerTest, AThemeChangeWithOneWindowBringsTheWantedTabStripBack)
{
    makeForm();
    open();
    // Hidden directly at the workspace and not through a setting, so the strip is still wanted
    // when the theme changes.
    form->Workspace()->setTabsVisible(false);
    form->UpdateVisualStyle(2);
    EXPECT_TRUE(form->Workspace()->tabsVisible());
}

TEST_F(ThemeManagerTest, FadedIconsFollowTheExtendedSettings)
{
    preferExt->setFadedIcons(0);
    makeForm();
    form->UpdateVisualStyle(1);
    EXPECT_FALSE(form->MDICommandBars()->fadedIcons());
    preferExt->setFadedIcons(-1);
    // The same theme again: the icon setting must be read even when the theme number does not
    // change.
    form->UpdateVisualStyle(1);
    EXPECT_TRUE(form->MDICommandBars()->fadedIcons());
}

TEST_F(ThemeManagerTest, AnOpenToolPanelTakesTheThemeAndAClosedOneIsNotLoaded)
{
    makeForm();
    form->UpdateVisualStyle(4);
    // A theme change must not create the panel just to colour it.
    EXPECT_FALSE(form->Docking().IsToolsFormLoaded());
    form->Docking().ShowBookmarkTool();
    form->UpdateVisualStyle(2);
    EXPECT_EQ(form->Docking().Tools()->palette().color(QPalette::Window),
              VisualThemes::paletteOf(2).color(QPalette::Window));
}

TEST_F(ThemeManagerTest, TheControlLooksHookIsInstalledAndPopupsAreStyledPerTheme)
{
    makeForm();
    // Asserted because the next statement calls through the hook.
    ASSERT_TRUE(LangaugeUtils::applyControlTheme);
    LangaugeUtils::applyControlTheme(4, QString());
    EXPECT_EQ(ThemeManager::ControlColourScheme(), 4);

    PopupNotifier popup;
    ThemeManager::StylePopup(popup, 2);
    EXPECT_TRUE(popup.styleSheet().contains("PopupNotifier"));
    ThemeManager::StylePopup(popup, 0); // no look of its own: plain
    EXPECT_TRUE(popup.styleSheet().isEmpty());
}

TEST_F(ThemeManagerTest, DesktopAppearanceIsReadFromTheRegistry)
{
    // With no values in the registry the name is empty, glass is off and no theme counts as
    // active.
    EXPECT_EQ(SystemAppearance::GetAppearanceScheme(), QString());
    EXPECT_FALSE(SystemAppearance::IsDwmGlassEnabled());
    SystemAppearance::DetectWindowsTheme();
    EXPECT_EQ(SystemAppearance::nThemeActive(), 0);

    setRegistryValue(cRegistry::HKEY_CURRENT_USER, "Control Panel\\Appearance", "current", "Windows Standard",
                     cRegistry::REG_SZ);
    setRegistryValue(cRegistry::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\DWM", "Glass", 1,
                     cRegistry::REG_DWORD);
    // ThemeActive is stored as the text "1" and comes out as the number 1, while Glass is a
    // numeric value.
    setRegistryValue(cRegistry::HKEY_CURRENT_USER,
                     "Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager", "ThemeActive", "1",
                     cRegistry::REG_SZ);
    EXPECT_EQ(SystemAppearance::GetAppearanceScheme(), "Windows Standard");
    EXPECT_TRUE(SystemAppearance::IsDwmGlassEnabled());
    SystemAppearance::DetectWindowsTheme();
    EXPECT_EQ(SystemAppearance::nThemeActive(), 1);

    // With glass on, a theme change on this profile (Windows 7) gives the glass scheme.
    makeForm();
    form->UpdateVisualStyle(7);
    // Without glass theme 7 would give scheme 4, so the 5 shows that the registry value was used.
    EXPECT_EQ(ThemeManager::ControlColourScheme(), 5);
}
