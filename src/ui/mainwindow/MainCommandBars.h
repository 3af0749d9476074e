#pragma once

#include "platform/ui/CommandTable.h"
#include "platform/ui/ImageManager.h"

#include <QObject>
#include <QString>
#include <memory>

class CommandBars;
class MenuBarRow;
class Prefer;
class PreferExt;
class QAction;
class QComboBox;
class QLabel;
class QMainWindow;
class QMenu;
class StatusBarPanes;
class TabWorkspace;
class BrowserHost;
class Services;

// The main window's command bars: every menu, menu-bar button, the search box, the context
// popups, the key bindings and the status-bar panes, built once in a fixed order with the ids,
// captions and icons that the command handler and the state updates address. Also the mouse
// handler of the free area behind the browser windows, which opens the main-area popup.
class MainCommandBars : public QObject
{
    Q_OBJECT

public:
    // The folder of the pictures behind the icon ids.
    static constexpr auto kIconFolder = ":/vantrel/icons";

    MainCommandBars(QMainWindow* window, CommandBars* bars, TabWorkspace* workspace, Prefer* prefer,
                    PreferExt* preferExt, BrowserHost& menuStates, const Services& services);
    ~MainCommandBars() override;

    // Builds everything, once, while the main window loads.
    void InitCommandBars();

    // A right click on the free area brings the window commands up to date and shows popup
    // 2500 at the pointer; other buttons do nothing.
    void MDIForm_MouseDown(Qt::MouseButton button, const QPoint& globalPos);

    // The pictures of every icon id; browser windows' bars take theirs from here too.
    ImageManager GlobalIconManager{QString::fromLatin1(kIconFolder)};

    MenuBarRow* MenuBar = nullptr;
    std::unique_ptr<StatusBarPanes> StatusPanes;
    QLabel* ProgressPane = nullptr;
    QComboBox* mnCombo = nullptr;
    QAction* btnSearchProvider = nullptr;
    QAction* barAnimMenuButt = nullptr;
    // The tool panel offers its media-library page while this is set.
    bool bShowMediaLib = false;
    // The System Information program, when the registry names one.
    QString sSysInfoPath;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A control of the command with this id, its caption, icon and flags from the command table.
    QAction* add(QWidget* bar, int id, const CommandPlacement& place = {});
    QAction* add(QWidget* bar, int id, const CommandPlacement& place, const QString& caption);
    // A menu-bar button shown as its toggle item's setting says.
    QAction* addShownAs(QWidget* bar, int id, int toggleId, const CommandPlacement& place = {});
    QMenu* addMenu(QWidget* bar, int id, const CommandPlacement& place);
    QMenu* addMenu(QWidget* bar, int id, const CommandPlacement& place, const QString& caption);
    // A menu with the bars' icon size.
    QMenu* addBarMenu(QWidget* bar, int id, const CommandPlacement& place);
    QMenu* addBarMenu(QWidget* bar, int id, const CommandPlacement& place, const QString& caption);
    QMenu* addTopMenu(int id);

    void CreateMenus();
    void CreateFileItems(QWidget* bar);
    void CreateViewMenu();
    void CreateTabPositionMenu(QWidget* bar, bool staysOpen);
    void CreateToolItems(QWidget* bar, bool inPopup);
    void CreateActionsMenu();
    void CreateWindowItems(QWidget* bar, bool inPopup);
    void CreateMenuBarButtons();
    void CreateHelpMenu();
    void CreatePopups();
    void CreateStatusBar();
    void InitWorkspace();

    QMainWindow* m_window;
    CommandBars* m_bars;
    TabWorkspace* m_workspace;
    Prefer* m_prefer;
    PreferExt* m_preferExt;
    // The main window's Window-menu states, refreshed before the main-area popup opens.
    BrowserHost& m_menuStates;
    const Services& m_services;
};
