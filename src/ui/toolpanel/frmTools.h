#pragma once

#include "platform/ui/TabControlLook.h"
#include "ui/plug/ToolPage.h"
#include "ui/plug/ToolPanel.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

class CommandBars;
class QComboBox;
class QTabWidget;
class QToolBar;
class ReportList;
class SearchSplitPane;
class ToolPanelBars;
class ToolPanelHost;
class ToolPanelPages;
class ToolPanelState;

// The tool panel that the main window docks: six pages (bookmarks, layouts, history, web
// search, link library, media library) behind one tab row, the media page with four sub-tabs,
// the two command bars and a one-shot timer. The window lives while the docking pane is open;
// what outlives it is in ToolPanelState. Each page is made by its subsystem (ToolPanelPages)
// when it is first shown or its command first runs, and reached through ToolPage; a tab
// without its subsystem shows an empty page.
class frmTools : public QWidget, public ToolPanel
{
    Q_OBJECT

public:
    // Runs the panel's load: builds the tabs and bars, then makes, loads and shows the page of
    // nCurrentTool. The main window is busy meanwhile.
    frmTools(ToolPanelHost& host, ToolPanelState& state, const ToolPanelPages& pages,
             QWidget* parent = nullptr);
    // Runs the panel's unload.
    ~frmTools() override;

    // The tool number of the page shown, kept in the panel's state (0 while not loaded).
    int& nCurrentTool;

    // The tab row of the six pages and their containers; the media page's sub-tabs.
    QTabWidget* TabControl1 = nullptr;
    std::array<QWidget*, 6> TabControlPage{};
    QTabWidget* TabControl2 = nullptr;
    std::array<QWidget*, 4> TabWMP{};
    // The bar of the pages' buttons and the bar of the web search page, with its search box.
    QToolBar* CMDOthers = nullptr;
    QToolBar* CMDSearch = nullptr;
    QComboBox* txtSearchText = nullptr;
    // The entry of the group popup that carries the check mark, and the number of engine
    // groups the web search page listed there.
    QAction* oCheckedGroup = nullptr;
    int nSearchGroupCount = 0;
    // One tick 50 ms after each start: a pending rename on the bookmark page.
    QTimer runTimer;
    // The report lists: history (in Rep1Pane), search engines (in Rep2Pane), bookmark hits and
    // media hits (in their search panels).
    QWidget* Rep1Pane = nullptr;
    QWidget* Rep2Pane = nullptr;
    ReportList* ReportControl1 = nullptr;
    ReportList* ReportControl2 = nullptr;
    ReportList* ReportControl3 = nullptr;
    ReportList* ReportControl4 = nullptr;
    // The bookmark page's search above its tree, and the media library's on its first sub-page.
    SearchSplitPane* BookmarkSearchPane = nullptr;
    SearchSplitPane* MediaSearchPane = nullptr;
    // The media library holds audio or video items (set by the media page); the media search
    // button follows it at each relayout.
    bool bHasMediaItems = false;

    // Selects the tab and the buttons of nCurrentTool (a number outside 1-6 selects none).
    void SelectToolTab();
    // Shows the buttons of a tab index.
    void SetToolButtonsT(int nIndex);
    // Shows the page of a tab index: caption and pane title, nCurrentTool, the tab, then the
    // page's own steps. Another index changes only the bars. A call while a page's own steps
    // run (a modal box of the page) is kept and runs when they end; the last one wins.
    void ShowToolT(int nTabCtrItem) override;
    // A command of the bars: the pane becomes the active one (the search box's own command
    // excepted), then the page of the command carries it out; an engine group entry moves the
    // check mark and hands its group to the web search page. Other ids do nothing.
    void CommandTBars_Execute(int id) override;
    // Ctrl+F: the bookmark search's check mark inverted, and the bookmark page shows or hides
    // its search as the mark now says.
    void ToggleBookmarkSearch();
    // A key of the panel for the page shown.
    void KeyAction(ToolKey key);
    // A popup of the bars is about to open: the bookmark page sets up its popups.
    void CommandTBars_InitCommandsPopup(int barId);
    // The controls of both bars, found by id.
    CommandBars& CommandTBars() const override;
    // The height of the bar shown, for the page layout.
    int GetCommandBarHeight() const;
    // Starts the one-shot timer.
    void ArmCommandTimer() override;
    // A searched text goes into the search box's sorted list (in place of one equal in upper
    // case), and "Reset List" is enabled; blanks only change nothing.
    void UpdateSearchlistItem(const QString& text) override;
    // Lays the current page out again.
    void NudgeFormHeight() override;
    // The panel's relayout: the search panes placed for their state, and, once the panel is
    // taller than its bar, the page buttons enabled again and the media search following
    // bHasMediaItems.
    void Form_Resize() override;
    // Applies the current visual theme to the panel's bars, tabs, search panels and lists; a
    // theme outside 0-7 gets only what every theme shares.
    void UpdateVisualStyle();
    // The back colour of both search panels, their splitters, options and search buttons.
    void SetPanelBackColor(const QColor& colour);
    // The column-header style of the four report lists.
    void SetReportsColumnStyle(int style);
    // The desktop's look changed: the trees' style by its scheme, then the visual theme again.
    void ApplyThemeStyle();
    // The looks of the page tabs and of the media library's tabs as the theme left them.
    const TabControlLook& TabControl1Look() const { return m_tab1Look; }
    const TabControlLook& TabControl2Look() const { return m_tab2Look; }
    // The panel's current media library node (asked of the media page); none without.
    std::optional<MediaLibraryNode> CurrentMediaNode() const override;

    // After a question of the panel: once the running command has returned, the pane is
    // active again and the panel focused (nothing when the panel has gone by then).
    void TakeBackFocus() override;
    // A page opened from the panel has loaded: the pane becomes the active one and the shown
    // page's first tree (the panel without one) takes the keyboard focus.
    void FocusShownPage();

    // The page of a tab index, made and loaded at the first call; none for another index.
    ToolPage* Page(int tab);
    // Whether the page of a tab index has been made.
    bool HasPage(int tab) const;
    int SelectedPage() const;
    QString Caption() const { return m_caption; }

    // The rest of what the pages reach (ToolPanel).
    QWidget& Window() override { return *this; }
    QTabWidget* PageTabs() const override { return TabControl1; }
    QTabWidget* MediaTabs() const override { return TabControl2; }
    QComboBox& SearchTextBox() const override { return *txtSearchText; }
    int CurrentTool() const override { return nCurrentTool; }
    void SetSearchGroups(int count, QAction* checked) override;
    void SetHasMediaItems(bool has) override { bHasMediaItems = has; }

Q_SIGNALS:
    // The shown page's caption, for the pane that holds the panel.
    void captionChanged(const QString& caption);
    // Esc was pressed in the panel.
    void escapePressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void CreateToolBars();
    void CreateToolCommandBars();
    void CreatePageControls();
    // Makes and loads the page of a tab index, gives its trees the panel's style and, for the
    // media page, shows the pictures tab when the library handles pictures.
    void MakePage(int tab);
    void InitReportControls();
    void InitToolTabs();
    void LoadToolCaptions();
    void ApplyTreeViewStyle();
    void ShowPage(int tab);
    void TabControl1_SelectedChanged(int index);
    void runTimer_Timer();
    void SelectTab(int tab);
    // Shows the controls of "Others" that a tab index offers; 341 only while the player's own
    // library can be started.
    void ShowButtonsOfTab(int tab);
    void RunPageCommand(int id);
    void ChooseSearchGroup(int id);
    void ImportFavoritesCommand();
    void ResetSearchListCommand();
    void StartMediaLibraryProgram();
    void FocusTreeOf(int tab);
    void HideAllButtons();
    // The panel is never lower than the bar it shows.
    void KeepBarHeight();
    // The bars' colour of a number: 15 the button face, 30 the bar's face, 52 its light edge.
    QColor BarsColour(int number) const;

    ToolPanelHost& m_host;
    ToolPanelState& m_state;
    std::unique_ptr<ToolPanelBars> m_bars;
    const ToolPanelPages& m_makers;
    std::array<std::unique_ptr<ToolPage>, 6> m_pages;
    QString m_caption;
    bool bTabsInit = false;
    bool bPhotoSupport = false;
    // A page's own steps are running, and the tab shown next when they end (-1: none).
    bool m_showing = false;
    int m_pendingTab = -1;
    TabControlLook m_tab1Look;
    TabControlLook m_tab2Look;
    // The look is applied only once the load has built everything, and never from inside
    // its own application.
    bool m_loaded = false;
    bool m_applyingStyle = false;
};
