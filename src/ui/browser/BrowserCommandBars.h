#pragma once

#include "platform/ui/CommandTable.h"

#include <QObject>

class AddressBox;
class CommandBars;
class ImageManager;
class Prefer;
class PreferExt;
class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

// The three bars of one browser window: "Toolbar" (page navigation, search, new windows,
// drives and system folders, mail, save, print), "Adressbar" (label, address box, "Go to")
// and "Anim" (the Active Window and News Feeds menus), every control with its id, caption,
// icon, separator and menu, on the window's own command bars. Built once while the window
// loads; afterwards only states, the theme and the contents of the drive and feed menus change.
class BrowserCommandBars : public QObject
{
    Q_OBJECT

public:
    // Icons are 19 by 19 pixels on the bars and in the menus of 103, 105, 106, 300 and 4000.
    static constexpr int kIconSize = 19;
    // The address box is never narrower than this,
    static constexpr int kAddressBoxMinWidth = 150;
    // and while the window allows it (up to half its width) it keeps room for an address of
    // this many average characters, for which the toolbar folds its last buttons away.
    static constexpr int kAddressBoxReadableChars = 48;

    BrowserCommandBars(QMainWindow* window, CommandBars* bars, QToolBar* toolbar, QToolBar* adressbar,
                       QToolBar* anim, AddressBox* addressBox);

    // Builds the bars and their controls with the main window's pictures. The captions and
    // tooltips of 104 and 105 keep the home page and search engine of this moment.
    void CreateCommandBars(const Prefer* prefer, const PreferExt* preferExt, const ImageManager* images);
    // The display options that follow the settings: faded icons.
    void ApplyCommandBarsOptions(const PreferExt* preferExt);
    // Re-applies the current theme (the application's look, which the bars follow) and the
    // options, and lays the bars out again.
    void UpdateVisualStyle(const PreferExt* preferExt);

    // Places the three bars on their row: the address bar first, stretching over what the
    // toolbar and the "Anim" bar at its end leave free.
    void ArrangeBars();

    QAction* btnMyComputer() const { return m_myComputer; }
    QMenu* MyComputerMenu() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Entry = CommandBars::Entry;

    // A control of the command with this id, its caption, icon and flags from the command table.
    QAction* add(QWidget* barOrMenu, int id, const CommandPlacement& place = {});
    QAction* add(QWidget* barOrMenu, int id, const CommandPlacement& place, const QString& caption);
    // A split button whose caption is also its tooltip; its list reports menuId when it opens.
    QAction* addSplit(QToolBar* bar, int id, const CommandPlacement& place, int menuId);
    QAction* addSplit(QToolBar* bar, int id, const CommandPlacement& place, int menuId,
                      const QString& caption);
    // A button or entry that opens its menu, which reports the entry's id when it opens.
    QMenu* addMenuButton(QWidget* barOrMenu, const Entry& entry, const QString& caption);
    // The same for a menu of the table shown on a bar with its caption as tooltip.
    QMenu* addMenuButton(QWidget* barOrMenu, int id, const CommandPlacement& place);
    void CreateToolbar(const Prefer* prefer);
    void CreateAdressbar();
    void CreateAnimBar();
    void StretchAddressBox();

    QMainWindow* m_window;
    CommandBars* m_bars;
    QToolBar* m_toolbar;
    QToolBar* m_adressbar;
    QToolBar* m_anim;
    AddressBox* m_addressBox;
    QAction* m_myComputer = nullptr;
};
