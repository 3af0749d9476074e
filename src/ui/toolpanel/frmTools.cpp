/*
 * Builds a tabbed tool window with two command bars, makes each page when it is first needed, and
 * keeps the selected tab, the bar, the caption and the current tool number in step. Tab clicks and
 * the load both go through ShowToolT, which runs one page's Show at a time and keeps a request
 * that arrives meanwhile. The load builds bars, tabs and panes before it fills in captions and
 * looks, because those steps use the controls directly. The flags bTabsInit, m_loaded and
 * m_applyingStyle hold back event handlers while that work is going on.
 */
#include "ui/toolpanel/frmTools.h"

#include "app/ErrorLog.h"
#include "app/Probes.h"
#include "app/UiText.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/ReportList.h"
#include "platform/ui/TreeBranchStyle.h"
#include "platform/ui/VisualThemes.h"
#include "ui/plug/SearchSplitPane.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/plug/ToolPanelHost.h"
#include "ui/plug/ToolPanelLayout.h"
#include "ui/plug/ToolPanelReportLists.h"
#include "ui/plug/ToolPanelState.h"
#include "ui/services/Services.h"
#include "ui/toolpanel/ToolPageTable.h"
#include "ui/toolpanel/ToolPanelBars.h"
#include "ui/toolpanel/ToolPanelKeys.h"
#include "ui/toolpanel/ToolPanelPages.h"
#include "ui/toolpanel/ToolPanelStyles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

using AppInit::UIText;

namespace {

constexpr int kTimerInterval = 50;

// The pictures of the six tabs (the icons of the main window's tool commands) and of the
// media page's four sub-tabs.
const char* const kTabIcons[ToolPageTable::kTabCount] = {
    ":/vantrel/icons/110.png", ":/vantrel/icons/206.png", ":/vantrel/icons/109.png",
    ":/vantrel/icons/105.png", ":/vantrel/icons/207.png", ":/vantrel/icons/425.png",
};
const char* const kMediaTabIcons[ToolPageTable::kMediaTabCount] = {
    ":/vantrel/toolpanel/media.png", ":/vantrel/icons/425.png", ":/vantrel/toolpanel/video.png",
    ":/vantrel/icons/417.png"};

// A caption as a pane title or tab shows it: without its access-key marks.
QString withoutAccessKey(int textId)
{
    // Every ampersand goes, a doubled one included, so a caption passed through here cannot show
    // one.
    return QString(UIText(textId)).remove(QLatin1Char('&'));
}

// The captions of the search panels' options: UI texts, some without their colons.
struct OptionCaption
{
    const char* name;
    int text;
    bool withoutColons;
};
// Each name must equal an object name that CreatePageControls gives to an option box, because
// LoadToolCaptions looks the box up by it and uses the result at once. Check4, for example,
// receives text 1301 with its colons taken out.
const OptionCaption kOptionCaptions[] = {
    {"Check1", 1081, false}, {"Check2", 1302, true}, {"Check3", 1303, true},
    {"Check4", 1301, true},  {"Check5", 1179, true}, {"Check6", 1166, true},
    {"Check7", 1167, true},  {"Check8", 1168, true}, {"Check9", 1169, true},
};
constexpr int kSearchButtonCaption = 723;

// The buttons a relayout enables once the panel is taller than its bar.
constexpr int kPageButtonsOfRelayout[] = {ToolCommand::EditPopup, ToolCommand::BookmarkSearch,
                                          ToolCommand::LoadMediaLibrary, ToolCommand::AddToMediaLibrary};

// A page container whose main control fills it through its layout.
QWidget* makeContainer(const QString& name)
{
    // The page is made without a parent; the tab widget that receives it through addTab becomes
    // its owner.
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return page;
}

} // namespace

// nCurrentTool is a reference into the state object, so each assignment in this class writes
// there, and the value found at construction picks the page that the load shows. The host, the
// state and the page makers are held by reference and must outlive the panel. The timer is set up
// before Form_Load because pages made there can already reach ArmCommandTimer.
frmTools::frmTools(ToolPanelHost& host, ToolPanelState& state, const ToolPanelPages& pages, QWidget* parent)
    : QWidget(parent), nCurrentTool(state.nCurrentTool), m_host(host), m_state(state), m_makers(pages)
{
    setFocusPolicy(Qt::StrongFocus);
    runTimer.setInterval(kTimerInterval);
    runTimer.setSingleShot(true);
    connect(&runTimer, &QTimer::timeout, this, &frmTools::runTimer_Timer);
    Form_Load();
    new ToolPanelKeys(*this);
}

frmTools::~frmTools()
{
    // Runs while m_pages and the child widgets still exist, so a page's Unload can use its
    // controls. The base class deletes the child widgets only after this class's members are gone.
    Form_Unload();
}

void frmTools::Form_Load()
{
    // What the pages tell while the panel is made follows once it shows.
    const Notices::Hold quiet;
    AppInit::RunLogged(
        QStringLiteral("frmTools_Form_Load()"),
        [&] {
            // Has to come first: InitReportControls dereferences the four lists and
            // LoadToolCaptions the option boxes, and all of them are created in here.
            CreateToolBars();
            InitReportControls();
            m_host.SetWaitPointer(true);
            m_host.SetToolWinBusy(true);
            m_state.SetBoxOwner(this);
            m_state.LoadArchive();
            LoadToolCaptions();
            // Searching waits for the media library's items and for ticked engines.
            for (int id : {ToolCommand::MediaSearch, ToolCommand::SearchSelected})
                CommandTBars().FindControl(id)->setEnabled(false);
            CMDOthers->show();
            InitToolTabs();
            // This sets the buttons and the tab but makes no page, since SelectTab keeps the tab
            // row's signal silent. The ShowToolT call after it makes and shows the page, and reads
            // nCurrentTool afresh to do so.
            SelectToolTab();
            // A tool command that came while the panel loaded left its page in nCurrentTool.
            ShowToolT(ToolPageTable::TabOfTool(nCurrentTool));
        },
        {},
        [this] {
            // A load that failed still leaves the panel's tabs working.
            bTabsInit = false;
        });
    m_host.SetToolWinBusy(false);
    m_host.SetWaitPointer(false);
    // From here on eventFilter and changeEvent answer a change of look. One that came during the
    // load was ignored by them, and the UpdateVisualStyle call below catches up with it.
    m_loaded = true;
    qApp->installEventFilter(this);
    UpdateVisualStyle();
}

void frmTools::Form_Unload()
{
    // Goes down first, so that a palette or style notice arriving during the unload no longer
    // restyles the panel.
    m_loaded = false;
    runTimer.stop();
    // Slots of pages that were not made are empty and skipped. Each page is unloaded in a logged
    // call of its own, and the page objects themselves live on until the member array is
    // destroyed.
    for (const auto& page : m_pages) {
        if (page)
            AppInit::RunLogged(QStringLiteral("frmTools_Form_Unload()"), [&page] { page->Unload(); });
    }
    m_host.SetOpenBook(false);
    m_host.SetToolWinBusy(false);
    // Cleared after the pages' Unload, which can still ask for the tool that was shown. The zero
    // lands in the shared state, where it stands for a panel that is not loaded.
    nCurrentTool = 0;
}

void frmTools::CreateToolBars()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CreateToolCommandBars();
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    // The pane is narrow: the row of whole captions scrolls. A bar that shortens captions cuts
    // every one of them to a letter as soon as they do not all fit.
    TabControl1->setElideMode(Qt::ElideNone);
    TabControl1->setUsesScrollButtons(true);
    // The pages take what the bar leaves, down to nothing: the panel is never lower than its bar.
    TabControl1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    layout->addWidget(TabControl1, 1);
    for (int tab = 0; tab < ToolPageTable::kTabCount; ++tab) {
        TabControlPage[tab] = makeContainer(QStringLiteral("TabControlPage%1").arg(tab + 1));
        // The captions stay empty here; InitToolTabs fills in texts, tool tips and icons.
        TabControl1->addTab(TabControlPage[tab], QString());
    }
    TabControl2 = new QTabWidget(TabControlPage[5]);
    TabControl2->setObjectName(QStringLiteral("TabControl2"));
    TabControl2->setElideMode(Qt::ElideNone);
    TabControl2->setUsesScrollButtons(true);
    TabControlPage[5]->layout()->addWidget(TabControl2);
    for (int sub = 0; sub < ToolPageTable::kMediaTabCount; ++sub) {
        TabWMP[sub] = makeContainer(QStringLiteral("TabWMP%1").arg(sub + 1));
        TabControl2->addTab(TabWMP[sub], QString());
    }
    CreatePageControls();
    // Connected only after all tabs are in place: adding the first tab makes it current and emits
    // currentChanged, which would otherwise show a page before its controls exist.
    connect(TabControl1, &QTabWidget::currentChanged, this, &frmTools::TabControl1_SelectedChanged);
}

void frmTools::CreateToolCommandBars()
{
    // Everything that goes through CommandTBars() or GetCommandBarHeight() dereferences m_bars, so
    // this precedes the connections and the rest of the build.
    m_bars = std::make_unique<ToolPanelBars>(*this, m_host.services().search().SearchHistoryCount() > 0);
    CMDOthers = m_bars->Others();
    CMDSearch = m_bars->Search();
    txtSearchText = m_bars->SearchText();
    connect(&CommandTBars(), &CommandBars::execute, this, &frmTools::CommandTBars_Execute);
    connect(&CommandTBars(), &CommandBars::initCommandsPopup, this,
            [this](QMenu*, int barId) { CommandTBars_InitCommandsPopup(barId); });
    // Swapping the bars, or resizing one, can change the height that the panel must keep as its
    // minimum; eventFilter picks up those events.
    for (QToolBar* bar : {CMDOthers, CMDSearch})
        bar->installEventFilter(this);
}

void frmTools::CreatePageControls()
{
    // The lists belong to the panel's own build and not to the pages, so column styles can be set
    // on them before any page is made. MakePage later hands each list to its page through the
    // ToolPageSite.
    const auto listPane = [](const QString& paneName, const QString& listName, QWidget* page) {
        auto* pane = new QWidget;
        pane->setObjectName(paneName);
        auto* paneLayout = new QVBoxLayout(pane);
        paneLayout->setContentsMargins(0, 0, 0, 0);
        auto* list = new ReportList;
        list->setObjectName(listName);
        paneLayout->addWidget(list);
        page->layout()->addWidget(pane);
        return std::pair{pane, list};
    };
    std::tie(Rep1Pane, ReportControl1) =
        listPane(QStringLiteral("Rep1Pane"), QStringLiteral("ReportControl1"), TabControlPage[2]);
    std::tie(Rep2Pane, ReportControl2) =
        listPane(QStringLiteral("Rep2Pane"), QStringLiteral("ReportControl2"), TabControlPage[3]);

    // Check1 to Check4 go to this pane and Check5 to Check9 to the media pane. No name is used
    // twice, so a single search from the panel finds the right box.
    BookmarkSearchPane = new SearchSplitPane({QStringLiteral("picSearchPanel"),
                                              QStringLiteral("Text2"),
                                              QStringLiteral("Command1"),
                                              QStringLiteral("ReportControl3"),
                                              QStringLiteral("picSizer"),
                                              {QStringLiteral("Check4"), QStringLiteral("Check2"),
                                               QStringLiteral("Check3"), QStringLiteral("Check1")}},
                                             TabControlPage[0]);
    ReportControl3 = BookmarkSearchPane->Hits();
    MediaSearchPane =
        new SearchSplitPane({QStringLiteral("picSearchPanel2"),
                             QStringLiteral("Text3"),
                             QStringLiteral("Command2"),
                             QStringLiteral("ReportControl4"),
                             QStringLiteral("picSizer2"),
                             // Audio, Video, Picture, Playlist, Attribute.
                             {QStringLiteral("Check8"), QStringLiteral("Check7"), QStringLiteral("Check5"),
                              QStringLiteral("Check6"), QStringLiteral("Check9")}},
                            TabWMP[0]);
    ReportControl4 = MediaSearchPane->Hits();
}

void frmTools::InitReportControls()
{
    ToolPanelReportLists::InitReportControls(*ReportControl1, *ReportControl2, *ReportControl3,
                                             *ReportControl4);
}

CommandBars& frmTools::CommandTBars() const
{
    return m_bars->bars();
}

int frmTools::GetCommandBarHeight() const
{
    return m_bars->GetCommandBarHeight();
}

void frmTools::MakePage(int tab)
{
    const QList<QWidget*> subPages =
        tab == 5 ? QList<QWidget*>(TabWMP.begin(), TabWMP.end()) : QList<QWidget*>();
    ToolPageSite site{*this, m_host, m_state, TabControlPage[tab], subPages};
    // Only the history page (2) and the web search page (3) get a list, and only the bookmark page
    // (0) and the media page (5) a search pane. The other pages receive null for both.
    site.reportList = tab == 2 ? ReportControl1 : tab == 3 ? ReportControl2 : nullptr;
    site.searchPane = tab == 0 ? BookmarkSearchPane : tab == 5 ? MediaSearchPane : nullptr;
    // A page reads its files as it loads (the layout archive, the link library, the media
    // library): only a page the user reaches pays for that.
    m_host.SetWaitPointer(true);
    // Controls put into a shown container appear only at a later turn of the event loop, too
    // late for the focus a command gives them at once: the page loads into its container
    // hidden, and showing it shows them.
    QWidget* container = TabControlPage[tab];
    // A container behind another tab, or in a panel that is not on screen yet, is not visible. It
    // is then neither hidden nor shown here, and the tab widget decides when it appears.
    const bool shown = container->isVisible();
    const Notices::Hold quiet;
    if (shown)
        container->hide();
    // The slot is filled before Load runs, so a call to Page for the same tab from inside Load
    // finds this object instead of making a second one.
    m_pages[tab] = m_makers.MakePage(tab, site);
    AppInit::RunLogged(QStringLiteral("frmTools_Form_Load()"), [&] { m_pages[tab]->Load(); });
    if (shown)
        container->show();
    m_host.SetWaitPointer(false);
    if (tab == 5) {
        // bPhotoSupport starts out false, so the pictures tab stays hidden until the media page
        // has been made and has answered.
        bPhotoSupport = m_pages[tab]->SupportPhotos();
        TabControl2->setTabVisible(ToolPageTable::kPicturesTab, bPhotoSupport);
    }
    // The new page's trees could not be reached by earlier passes. This one goes over the trees of
    // all pages made so far, and repeating it on the older ones sets the same values again.
    ApplyTreeViewStyle();
}

void frmTools::InitToolTabs()
{
    // While this flag is up, a change of the selected tab moves the focus but shows no page.
    // Should a step below fail, the flag would stay up, so the failure step of Form_Load takes it
    // down.
    bTabsInit = true;
    UpdateVisualStyle();
    for (int sub = 0; sub < ToolPageTable::kMediaTabCount; ++sub) {
        TabControl2->setTabText(sub, withoutAccessKey(ToolPageTable::MediaTabText(sub)));
        TabControl2->setTabToolTip(sub, TabControl2->tabText(sub));
        TabControl2->setTabIcon(sub, QIcon(QString::fromLatin1(kMediaTabIcons[sub])));
    }
    TabControl2->setTabVisible(ToolPageTable::kPicturesTab, bPhotoSupport);
    for (int tab = 0; tab < ToolPageTable::kTabCount; ++tab) {
        TabControl1->setTabText(tab, withoutAccessKey(ToolPageTable::TabTextOfTab(tab)));
        TabControl1->setTabToolTip(tab, TabControl1->tabText(tab));
        TabControl1->setTabIcon(tab, QIcon(QString::fromLatin1(kTabIcons[tab])));
    }
    TabControl1->setTabVisible(5, m_host.ShowMediaLib());
    bTabsInit = false;
}

void frmTools::LoadToolCaptions()
{
    ApplyTreeViewStyle();
    setWindowTitle(withoutAccessKey(300));
    for (const OptionCaption& option : kOptionCaptions) {
        QString caption = UIText(option.text);
        if (option.withoutColons)
            caption.remove(QLatin1Char(':'));
        findChild<QCheckBox*>(QLatin1String(option.name))->setText(caption);
    }
    for (SearchSplitPane* pane : {BookmarkSearchPane, MediaSearchPane})
        pane->SearchButton()->setText(UIText(kSearchButtonCaption));
}

void frmTools::ApplyTreeViewStyle()
{
    QList<QTreeView*> trees;
    for (const auto& page : m_pages) {
        if (page)
            trees << page->Trees();
    }
    for (QTreeView* tree : trees)
        tree->setFrameShape(QFrame::NoFrame);
    // Before Windows XP only the frame is removed. From XP on the branch style is applied as well,
    // with true passed just for the standard scheme, whose name is accepted with a hyphen or with
    // a space.
    if (!AppInit::IsWinXPOrLater())
        return;
    const QString scheme = m_host.AppearanceScheme();
    const bool treeLines =
        scheme == QLatin1String("Windows-Standard") || scheme == QLatin1String("Windows Standard");
    for (QTreeView* tree : trees)
        TreeBranchStyle::Apply(tree, treeLines);
}

// ---------------------------------------------------------------- page switching

void frmTools::SelectToolTab()
{
    // The history flag, the buttons and the search bar are reset before the tab is known, so
    // nothing of the previous page remains if no tab follows. Tool 0, which an unload leaves
    // behind, takes that way out.
    m_host.SetOpenHistory(false);
    HideAllButtons();
    CMDSearch->hide();
    const int tab = ToolPageTable::TabOfTool(nCurrentTool);
    if (tab < 0)
        return;
    if (tab == 3) {
        CMDOthers->hide();
        CMDSearch->show();
    } else {
        CMDOthers->show();
        ShowButtonsOfTab(tab);
    }
    if (tab == 2)
        m_host.SetOpenHistory(true);
    SelectTab(tab);
}

void frmTools::SetToolButtonsT(int nIndex)
{
    // ShowButtonsOfTab mostly turns buttons on, so those of the previous tab have to be hidden
    // first.
    HideAllButtons();
    m_host.SetStatusbarText(QString(), 0);
    CMDOthers->show();
    if (nIndex == 3) {
        CMDSearch->show();
        CMDOthers->hide();
        return;
    }
    ShowButtonsOfTab(nIndex);
}

void frmTools::ShowToolT(int nTabCtrItem)
{
    const bool isTab = nTabCtrItem >= 0 && nTabCtrItem < ToolPageTable::kTabCount;
    if (m_showing) {
        // A page's own steps are still running (its modal box is open): the page asked for
        // now is shown once they have ended.
        if (isTab)
            m_pendingTab = nTabCtrItem;
        return;
    }
    CMDSearch->hide();
    CMDOthers->show();
    if (!isTab)
        return;
    // A loop and not a recursive call. If tabs 0 and then 2 are asked for while page 5 has its
    // modal box open, m_pendingTab ends as 2; once ShowPage(5) returns, the loop shows page 2,
    // finds -1 and stops.
    for (int tab = nTabCtrItem; tab >= 0;) {
        m_pendingTab = -1;
        ShowPage(tab);
        tab = m_pendingTab;
    }
    m_pendingTab = -1;
}

void frmTools::ShowPage(int tab)
{
    if (tab == 0)
        m_host.SetOpenBook(true);
    m_caption = withoutAccessKey(ToolPageTable::CaptionTextOfTab(tab));
    setWindowTitle(m_caption);
    Q_EMIT captionChanged(m_caption);
    // Set before the page is made and shown, so page code that asks for the current tool already
    // gets its own number.
    nCurrentTool = ToolPageTable::ToolOfTab(tab);
    // Only the choice of bar is made here; the single buttons on CMDOthers are the work of
    // SetToolButtonsT and SelectToolTab.
    if (tab == 3) {
        CMDSearch->show();
        CMDOthers->hide();
    }
    SelectTab(tab);
    // Raised before Page, which may have to make and load the page, so a request that arrives
    // during the load is kept as well as one during Show.
    m_showing = true;
    // A page tells what it found once it has shown, never from inside its fill.
    const Notices::Hold quiet;
    ToolPage* page = Page(tab);
    AppInit::RunLogged(QStringLiteral("frmTools_ShowToolT()"), [page] { page->Show(); });
    m_showing = false;
}

void frmTools::TabControl1_SelectedChanged(int index)
{
    if (!bTabsInit) {
        AppInit::RunLogged(QStringLiteral("frmTools_TabControl1_SelectedChanged()"), [this, index] {
            NudgeFormHeight();
            // The buttons change before ShowToolT, because that call can stay inside the page's
            // Show for as long as a modal box is open.
            SetToolButtonsT(index);
            m_host.SetStatusbarText(QString(), 0);
            ShowToolT(index);
        });
    }
    // Comes after the page has been shown and therefore overrides a focus that its Show set
    // directly. It also runs while bTabsInit is up.
    TabControl1->setFocus(Qt::OtherFocusReason);
}

void frmTools::SelectTab(int tab)
{
    // Selecting from code is no click: the tab row's own event stays silent.
    const QSignalBlocker quiet(TabControl1);
    TabControl1->setCurrentIndex(tab);
}

void frmTools::ShowButtonsOfTab(int tab)
{
    for (int id : ToolPageTable::ButtonsOfTab(tab)) {
        if (QAction* control = CommandBars::FindControlIn(CMDOthers, id, false))
            control->setVisible(true);
    }
    // The two media commands differ when their program is not known: the library button stays on
    // the bar but greyed, while the entry for the external player is hidden.
    if (tab == 5) {
        if (QAction* library = CommandBars::FindControlIn(CMDOthers, ToolCommand::EditMediaLibrary))
            library->setEnabled(!AppInit::Platform().sWMPLibraryCmd.isEmpty());
        // Opening with the desktop's player is offered only while there is one (the first 347
        // is the Play button's entry).
        if (QAction* external = CommandBars::FindControlIn(CMDOthers, ToolCommand::OpenInMediaPlayer))
            external->setVisible(!AppInit::Platform().sWMPExe.isEmpty());
    }
}

void frmTools::HideAllButtons()
{
    for (QAction* control : CMDOthers->actions())
        control->setVisible(false);
}

int frmTools::SelectedPage() const
{
    return TabControl1->currentIndex();
}

ToolPage* frmTools::Page(int tab)
{
    if (tab < 0 || tab >= ToolPageTable::kTabCount)
        return nullptr;
    // Any caller can be the one that sets off the load, with the file reading that goes with it.
    // The returned pointer stays owned by the panel.
    if (!m_pages[tab])
        MakePage(tab);
    return m_pages[tab].get();
}

bool frmTools::HasPage(int tab) const
{
    // Answers without making the page, so it suits callers that must not set off a load.
    return tab >= 0 && tab < ToolPageTable::kTabCount && m_pages[tab];
}

void frmTools::SetSearchGroups(int count, QAction* checked)
{
    nSearchGroupCount = count;
    oCheckedGroup = checked;
}

std::optional<MediaLibraryNode> frmTools::CurrentMediaNode() const
{
    // Looks into the slot directly instead of calling Page(5), so that a mere question does not
    // load the media library.
    return m_pages[5] ? m_pages[5]->CurrentMediaNode() : std::nullopt;
}

// ---------------------------------------------------------------- timer, layout, look, keys

void frmTools::ArmCommandTimer()
{
    // Starting a running timer begins its interval again, so several calls less than 50 ms apart
    // end in a single tick.
    runTimer.start();
}

void frmTools::runTimer_Timer()
{
    AppInit::RunLogged(QStringLiteral("frmTools_runTimer_Timer()"), [this] {
        // A tick while another page is shown leaves bLabelEditPending set; the rename then waits
        // for a later tick with the bookmark page (tool 1) current.
        if (nCurrentTool != 1 || !m_state.bLabelEditPending)
            return;
        // Cleared before the editor opens, so another tick does not start the same rename again.
        m_state.bLabelEditPending = false;
        const QList<QTreeView*> trees = Page(0)->Trees();
        // value(0) gives null for an empty list, so a page without trees simply drops the rename.
        QTreeView* bookmarks = trees.value(0);
        if (bookmarks && bookmarks->currentIndex().isValid())
            bookmarks->edit(bookmarks->currentIndex());
    });
    runTimer.stop();
}

void frmTools::NudgeFormHeight()
{
    // Makes the layout compute its geometry now instead of at a later turn of the event loop, so
    // Form_Resize below works with current sizes.
    if (QLayout* own = layout()) {
        own->invalidate();
        own->activate();
    }
    Form_Resize();
}

void frmTools::Form_Resize()
{
    // A resize can arrive before CreateToolCommandBars has run, when there is no bar height to
    // measure against.
    if (!m_bars)
        return;
    // An empty result leaves the buttons as they are: a panel no taller than its bar does not
    // disable them. The search panes are arranged in either case.
    if (const auto buttons =
            ToolPanelLayout::ButtonsAfterResize(height(), GetCommandBarHeight(), bHasMediaItems)) {
        for (int id : kPageButtonsOfRelayout)
            CommandTBars().FindControl(id)->setEnabled(true);
        CommandTBars().FindControl(ToolCommand::MediaSearch)->setEnabled(buttons->mediaSearch);
    }
    for (SearchSplitPane* pane : {BookmarkSearchPane, MediaSearchPane})
        pane->Arrange();
}

void frmTools::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmTools::KeepBarHeight()
{
    setMinimumHeight(GetCommandBarHeight());
}

bool frmTools::eventFilter(QObject* watched, QEvent* event)
{
    // The panel keeps a palette of its own, so the desktop's new colours reach it only as the
    // application's notice.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && m_loaded && !m_applyingStyle)
        AppInit::RunLogged(QStringLiteral("frmTools_SysInfo1_SysColorsChanged()"),
                           [this] { ApplyThemeStyle(); });
    // Being installed on qApp too, this filter also sees events of the application's other
    // objects, hence the comparison with the two bars. A bar's event can pass through twice, once
    // for each installation, which does no harm because KeepBarHeight only sets the same minimum
    // again.
    if (watched == CMDOthers || watched == CMDSearch) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Resize)
            KeepBarHeight();
    }
    return QWidget::eventFilter(watched, event);
}

void frmTools::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    const QEvent::Type type = event->type();
    // The panel's own PaletteChange, which setPalette in UpdateVisualStyle raises, is not among
    // the types answered. The m_applyingStyle test covers style events raised while a look is
    // being applied.
    if (m_loaded && !m_applyingStyle && (type == QEvent::StyleChange || type == QEvent::ThemeChange))
        AppInit::RunLogged(QStringLiteral("frmTools_SysInfo1_SysColorsChanged()"),
                           [this] { ApplyThemeStyle(); });
}

void frmTools::ApplyThemeStyle()
{
    // The page tabs' pictures carry their own transparency, so the desktop's button face
    // needs no copying into them.
    ApplyTreeViewStyle();
    UpdateVisualStyle();
}

QColor frmTools::BarsColour(int number) const
{
    const QPalette& bars = CMDOthers->palette();
    switch (number) {
    case 15:
        return bars.color(QPalette::Button);
    case 52:
        return bars.color(QPalette::Midlight);
    // Number 30 arrives here, together with any number that has no case of its own.
    default:
        return bars.color(QPalette::Window);
    }
}

void frmTools::UpdateVisualStyle()
{
    using namespace ToolPanelStyles;
    // Setting palettes and looks can send change events that lead back here; such a nested call
    // ends at once. The rollback object lowers the flag again on every way out, an exception
    // included.
    if (m_applyingStyle)
        return;
    const QScopedValueRollback applying(m_applyingStyle, true);
    const int style = VisualThemes::nVisualStyle();
    // The panel's own ground follows the theme, whatever the pane around it shows.
    setPalette(VisualThemes::paletteOf(style));

    const PreferExt* ext = m_host.ExtSettings();
    CommandTBars().setFadedIcons(ext && ext->FadedIcons() != 0);
    CMDOthers->update();
    CMDSearch->update();
    const AppInit::PlatformValues& platform = AppInit::Platform();
    // The default for the media tabs by system. Further down, style 6 replaces it with 128 and
    // style 7 with 64 on any system; the other styles keep it.
    m_tab2Look.SetColourStyle(MediaTabColourStyle(platform.bWinVista || platform.bWin7));
    // Read after setPalette above, so the search buttons take the ground of the new style and not
    // that of the previous one.
    const QColor formBack = palette().color(QPalette::Window);
    for (SearchSplitPane* pane : {BookmarkSearchPane, MediaSearchPane}) {
        QPalette button = pane->SearchButton()->palette();
        button.setColor(QPalette::Button, formBack);
        pane->SearchButton()->setPalette(button);
    }

    if (const StyleRow* row = RowOf(style)) {
        // Turns a source from the table into a colour as it is at this moment. NotSet yields an
        // invalid QColor, and the isValid tests below then leave the entry untouched: style 1 has
        // no media entry 4, so that one keeps its earlier colour.
        const auto colourOf = [this](const ColourSource& source) {
            switch (source.kind) {
            case ColourSource::Bars:
                return BarsColour(source.number);
            case ColourSource::Workspace:
                return m_host.WorkspaceColour(source.number);
            case ColourSource::Fixed:
                return QColor::fromRgb(source.rgb);
            case ColourSource::PanelBack:
                return BookmarkSearchPane->BackColour();
            case ColourSource::NotSet:
                break;
            }
            return QColor();
        };
        m_tab1Look.SetAppearance(row->tabAppearance);
        m_tab1Look.SetColourStyle(row->tabColourStyle);
        if (const QColor entry4 = colourOf(row->tabEntry4); entry4.isValid())
            m_tab1Look.SetColour(4, entry4);
        if (style == 6)
            m_tab1Look.SetColour(1, QColor::fromRgb(kAccessBlue));
        // Must come before mediaTabEntry4 is resolved, since a PanelBack source reads the colour
        // back from the search pane. In style 0, workspace entry 2 goes to both panes here and
        // from there into entry 4 of the media tabs.
        SetPanelBackColor(colourOf(row->panelBack));
        SetReportsColumnStyle(row->columnStyle);
        if (style == 6) {
            m_tab2Look.SetColourStyle(128);
            m_tab2Look.SetColour(35, QColor::fromRgb(kAccessMediaLight));
            m_tab2Look.SetColour(34, QColor::fromRgb(kAccessMediaText));
            m_tab2Look.SetColour(33, QColor::fromRgb(kAccessMediaLight));
            m_tab2Look.SetColour(32, QColor::fromRgb(kAccessMediaSelected));
        } else if (style == 7) {
            m_tab2Look.SetColourStyle(64);
        }
        if (const QColor entry4 = colourOf(row->mediaTabEntry4); entry4.isValid())
            m_tab2Look.SetColour(4, entry4);
    }
    // Up to here the settings were only gathered in the two look objects; these calls put them on
    // the tab widgets, also when the style has no row.
    m_tab1Look.ApplyTo(*TabControl1);
    m_tab2Look.ApplyTo(*TabControl2);
    // A new look can change the size of the bars and tab rows, so the layout is worked out again
    // at the end.
    NudgeFormHeight();
}

void frmTools::SetPanelBackColor(const QColor& colour)
{
    // Both panes get the same colour, which is why the bookmark pane alone can answer for
    // PanelBack.
    BookmarkSearchPane->SetBackColour(colour);
    MediaSearchPane->SetBackColour(colour);
}

void frmTools::SetReportsColumnStyle(int style)
{
    for (ReportList* list : {ReportControl1, ReportControl2, ReportControl3, ReportControl4})
        list->SetColumnStyle(style);
}

void frmTools::keyPressEvent(QKeyEvent* event)
{
    // Esc reaches the panel only when no open editor, list or menu took it.
    if (event->key() == Qt::Key_Escape) {
        // Returning without the base call leaves the event accepted, so Esc does not travel on to
        // the parent window.
        Q_EMIT escapePressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmTools::ToggleBookmarkSearch()
{
    QAction* search = CommandTBars().FindControl(ToolCommand::BookmarkSearch);
    search->setChecked(!search->isChecked());
    // Addresses page 0 whatever page is shown, and makes it first if it does not exist yet.
    AppInit::RunLogged(QStringLiteral("frmTools_Form_KeyUp()"),
                       [this] { Page(0)->Execute(ToolCommand::BookmarkSearch); });
}

void frmTools::KeyAction(ToolKey key)
{
    // With no tool current the tab index is negative, Page returns null and the key has no effect.
    ToolPage* shown = Page(ToolPageTable::TabOfTool(nCurrentTool));
    if (shown)
        AppInit::RunLogged(QStringLiteral("frmTools_Form_KeyUp()"), [&] { shown->KeyAction(key); });
}
