/*
 * Shows the open browser windows as a tree and brings the chosen one forward. WindowListPopup
 * holds the one open popup; frmWindowList fills its tree once, in Form_Load, from the registry.
 * Entries carry a window's handle rather than a pointer, so a choice is looked up in the registry
 * again before anything is activated. A change of the tree's current entry runs through
 * TreeView1_SelectionChange, which writes the address to the status bar and then switches the tab.
 * When the popup is activated, the selection moves back to the active window.
 */
#include "ui/mainwindow/frmWindowList.h"

#include "app/UiText.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/ui/Twips.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using AppInit::UIText;

namespace {

constexpr int kHandleRole = Qt::UserRole;
constexpr int kKeyRole = Qt::UserRole + 1;
// The tree's appearance value: the indentation of the detail entries, in pixels.
constexpr int kTreeIndent = 19;

// Handle 1234 gives "k1234"; its detail entries append "c1" for the address and "c2" for the
// creation time, so a lookup by key tells the three apart.
QString windowKey(qint64 h)
{
    return QStringLiteral("k") + QString::number(h);
}

// The new entry has no owner yet: the caller must add it to the tree or to a parent entry, which
// then deletes it.
QTreeWidgetItem* makeEntry(const QString& key, const QString& text, const QIcon& icon, qint64 h)
{
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setIcon(0, icon);
    item->setData(0, kKeyRole, key);
    item->setData(0, kHandleRole, h);
    return item;
}

} // namespace

WindowListPopup::WindowListPopup(QWidget& window, CommandBars& bars, const BrowserRegistry& registry,
                                 TabWorkspace& workspace, const Services& services)
    : m_window(window), m_bars(bars), m_registry(registry), m_workspace(workspace), m_services(services)
{}

frmWindowList* WindowListPopup::Show()
{
    Close();
    m_open = new frmWindowList(m_window, m_registry, m_workspace, m_services);
    m_open->show();
    return m_open;
}

// The popup deletes itself on closing, and m_open is a QPointer that turns null with it, so
// closing when none is left does nothing.
void WindowListPopup::Close()
{
    if (m_open)
        m_open->close();
}

void WindowListPopup::UpdateMoreWindowsItem()
{
    if (QAction* control = m_bars.FindControl(MainCommand::WindowList))
        control->setVisible(m_registry.Browser.Count() > CommandBars::kWindowListMax);
}

frmWindowList::frmWindowList(QWidget& window, const BrowserRegistry& registry, TabWorkspace& workspace,
                             const Services& services)
    : QWidget(&window, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      TreeView1(new QTreeWidget(this)), m_window(window), m_registry(registry), m_workspace(workspace),
      m_services(services), oStatusPane(PlainText::Label(new QLabel(this)))
{
    setAttribute(Qt::WA_DeleteOnClose);
    Form_Load();
}

// The first kind that matches decides. If its field is empty, the other kinds are not tried: a
// feed window with an empty sXmlFeedUrl is listed with its location even if bIsPicList is set too.
QString frmWindowList::AddressOf(const frmBrowser& window, bool isPlayerWindow)
{
    QString address;
    if (isPlayerWindow)
        address = window.sVideoUrl;
    else if (window.bIsXmlFeed)
        address = window.sXmlFeedUrl;
    else if (window.bIsDocStruct)
        address = window.sDocStructUrl;
    else if (window.bIsPicList)
        address = window.sPicListUrl;
    return address.isEmpty() ? window.LocationURL() : address;
}

// The date follows the user's locale while the time keeps a fixed 24-hour form, such as 14:07:09.
// An invalid time gives an empty text, leaving the label alone in the entry.
QString frmWindowList::CreatedText(const QDateTime& when)
{
    if (!when.isValid())
        return {};
    return QLocale().toString(when.date(), QLocale::ShortFormat) + ' ' +
           when.time().toString(QStringLiteral("HH:mm:ss"));
}

void frmWindowList::Form_Load()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TreeView1, 1);
    auto* statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(true);
    statusBar->addWidget(oStatusPane, 1);
    layout->addWidget(statusBar);

    setWindowTitle(UIText(1604));
    setMinimumSize(TwipsToPixels(kMinWidthTwips, this), TwipsToPixels(kMinHeightTwips, this));
    resize(TwipsToPixels(kDesignWidthTwips, this), TwipsToPixels(kDesignHeightTwips, this));
    // Puts the popup's middle on that of the main window's frame: with the frame's centre at (800,
    // 500) and a popup of 400 by 200, rect().center() is (199, 99) and the popup goes to (601,
    // 401).
    move(m_window.frameGeometry().center() - rect().center());

    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setIndentation(kTreeIndent);
    TreeView1->setUniformRowHeights(true);
    // The filter lets the popup see the tree's focus events and refresh the status bar on them.
    TreeView1->installEventFilter(this);

    const QIcon windowIcon = style()->standardIcon(QStyle::SP_TitleBarNormalButton);
    const QIcon detailIcon = style()->standardIcon(QStyle::SP_FileDialogInfoView);
    // Trimming and adding one space fixes where the address starts. ShowStatusText cuts off five
    // characters, which fits a label of four, such as "URL:"; a change to the label or the space
    // must be matched there.
    const QString urlLabel = UIText(1302).trimmed() + ' ';
    const QString createdLabel = UIText(1306).trimmed() + ' ';
    const MediaWindows& media = m_services.media();
    const qint64 active = ActiveHandle();
    QTreeWidgetItem* activeEntry = nullptr;
    // The collection counts from 1, and an item may be null.
    for (int i = 1; i <= m_registry.Browser.Count(); ++i) {
        const frmBrowser* window = m_registry.Browser.Item(i);
        if (!window)
            continue;
        const qint64 h = window->WindowHandle();
        const QString key = windowKey(h);
        const bool isPlayer = media.IsPlayerWindow(window);
        QTreeWidgetItem* entry = makeEntry(key, window->sFormCaption, windowIcon, h);
        // Both detail entries carry their window's handle, so choosing one activates the same
        // window as its caption does.
        entry->addChild(makeEntry(key + "c1", urlLabel + AddressOf(*window, isPlayer), detailIcon, h));
        entry->addChild(makeEntry(key + "c2", createdLabel + CreatedText(window->dtCreated), detailIcon, h));
        TreeView1->addTopLevelItem(entry);
        if (h == active)
            activeEntry = entry;
    }

    // Connected after the tree is filled, so filling it activates nothing, but before the first
    // selection, which thereby fills the status bar.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { TreeView1_SelectionChange(current); });
    if (activeEntry) {
        activeEntry->setExpanded(true);
        // Scrolling to the last detail entry brings the expanded details into view, not just the
        // caption.
        TreeView1->scrollToItem(activeEntry->child(activeEntry->childCount() - 1));
        TreeView1->setCurrentItem(activeEntry);
    }
}

// Returns 0 when no window is active.
qint64 frmWindowList::ActiveHandle() const
{
    const frmBrowser* active = m_registry.Active();
    return active ? active->WindowHandle() : 0;
}

QTreeWidgetItem* frmWindowList::WindowEntry(qint64 h) const
{
    const QString key = windowKey(h);
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
        if (QTreeWidgetItem* entry = TreeView1->topLevelItem(i); entry->data(0, kKeyRole).toString() == key)
            return entry;
    }
    return nullptr;
}

// The active window may have changed while the popup was in the background. Selecting its entry
// here switches no tab, since ActivateWindowByHandle returns early for the active handle.
bool frmWindowList::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && TreeView1->topLevelItemCount() > 0) {
        if (QTreeWidgetItem* entry = WindowEntry(ActiveHandle()))
            TreeView1->setCurrentItem(entry);
    }
    return QWidget::event(event);
}

bool frmWindowList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TreeView1 && event->type() == QEvent::FocusIn) {
        const QTreeWidgetItem* selected = TreeView1->currentItem();
        // Only a caption entry refreshes the text here; for a detail entry the text set when it
        // was selected stays.
        if (selected && !selected->parent())
            ShowStatusText(selected);
    }
    return QWidget::eventFilter(watched, event);
}

// Expects a caption entry, as the address is sought among its children by key. If none matches,
// the status bar keeps its former text.
void frmWindowList::ShowStatusText(const QTreeWidgetItem* windowEntry)
{
    const QString addressKey = windowEntry->data(0, kKeyRole).toString() + "c1";
    for (int i = 0; i < windowEntry->childCount(); ++i) {
        const QTreeWidgetItem* child = windowEntry->child(i);
        if (child->data(0, kKeyRole).toString() == addressKey) {
            // The entry reads "URL: <address>": the status bar shows the address alone.
            oStatusPane->setText(child->text(0).mid(5));
            return;
        }
    }
}

QString frmWindowList::StatusText() const
{
    return oStatusPane->text();
}

// The current entry can become null, for instance when the tree is cleared. A detail entry is
// traced to its parent for the status text, while its own handle serves for the activation.
void frmWindowList::TreeView1_SelectionChange(QTreeWidgetItem* node)
{
    if (!node)
        return;
    const QTreeWidgetItem* windowEntry = node->parent() ? node->parent() : node;
    ShowStatusText(windowEntry);
    ActivateWindowByHandle(node->data(0, kHandleRole).toLongLong());
}

void frmWindowList::ActivateWindowByHandle(qint64 h)
{
    if (h == ActiveHandle())
        return;
    for (int i = 1; i <= m_registry.Browser.Count(); ++i) {
        const frmBrowser* window = m_registry.Browser.Item(i);
        if (!window || window->WindowHandle() != h)
            continue;
        // The tab belongs to the MDI subwindow that is the browser window's parent widget, so the
        // lookup goes through that parent. With a negative index the tab bar is left as it is.
        const int tab = m_workspace.indexOf(qobject_cast<const QMdiSubWindow*>(window->parentWidget()));
        if (tab >= 0) {
            m_workspace.tabBar()->setCurrentIndex(tab);
            m_workspace.tabBar()->update();
        }
        return;
    }
}
