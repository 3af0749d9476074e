#include "platform/ui/TabWorkspace.h"

#include <QEvent>
#include <QGridLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabBar>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// A tab shows its window's title as it is: the tab bar would take an "&" for the mark of an
// access key ("News & Weather" would show "News _Weather").
QString workspaceTabText(const QWidget& widget)
{
    QString text = widget.windowTitle();
    return text.replace(u'&', QStringLiteral("&&"));
}

// A sub-window whose natural size is the cascade size: three quarters of the area each way.
// The area gives this size to a new normal window and to every window it cascades; the size
// of the page inside would give a window of bars only.
class WorkspaceWindow : public QMdiSubWindow
{
public:
    WorkspaceWindow() = default;
    // Out of the main window before its widgets go. Each widget a toolbar holds and each web
    // view's own widget leaves its window as it goes, and leaving walks the focus chain of the
    // whole top-level window: inside the main window, the chain of every open window, so that
    // ending the program with 250 windows took tens of seconds. Taken out first, the window walks
    // that chain once and its widgets walk its own alone.
    ~WorkspaceWindow() override
    {
        if (parentWidget())
            setParent(nullptr);
    }
    WorkspaceWindow(const WorkspaceWindow&) = delete;
    WorkspaceWindow& operator=(const WorkspaceWindow&) = delete;

    QSize sizeHint() const override
    {
        const QMdiArea* area = mdiArea();
        if (!area)
            return QMdiSubWindow::sizeHint();
        return (area->viewport()->size() * 3 / 4).expandedTo(minimumSizeHint());
    }

    // Set while the window's normal size was taken before its area was ever shown: that size
    // was measured against an area that had none yet. A window made maximised (or minimised)
    // then keeps it as the size it goes back to.
    bool sizedBlind = false;
    // The state last set; a resize clears "maximised" from windowState() until it ends.
    Qt::WindowStates settledState = Qt::WindowNoState;
    // Called after every change of state.
    std::function<void()> onStateChange;

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() != QEvent::WindowStateChange) {
            QMdiSubWindow::changeEvent(event);
            return;
        }
        // The event comes after every change of state, never for the resize's passing one.
        const bool wasNormal = isNormal(static_cast<QWindowStateChangeEvent*>(event)->oldState());
        settledState = windowState();
        if (wasNormal && !isNormal(settledState) && !areaShown())
            sizedBlind = true;
        const bool blindNormalSize = sizedBlind;
        QMdiSubWindow::changeEvent(event);
        if (onStateChange)
            onStateChange();
        // Back to normal for the first time in sight of its area: the cascade size rather
        // than the size measured blind (a caption and a cut bar).
        if (blindNormalSize && isNormal(settledState) && areaShown())
            resize(sizeHint());
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QMdiSubWindow::resizeEvent(event);
        if (!areaShown())
            sizedBlind = true;
        else if (isNormal(settledState))
            sizedBlind = false;
    }

private:
    static bool isNormal(Qt::WindowStates state)
    {
        return !(state & (Qt::WindowMaximized | Qt::WindowMinimized));
    }
    bool areaShown() const { return mdiArea() && mdiArea()->isVisible(); }
};

// A tab bar whose tabs, short of room, give up their text's end only down to a readable start
// of it; when even that does not fit, the bar scrolls instead of cutting every tab to a letter.
// A long title never makes its tab wider than a desktop browser's: its end gives way to an
// ellipsis, and the other tabs keep their room.
class WorkspaceTabBar : public QTabBar
{
public:
    using QTabBar::QTabBar;

    // About the first dozen characters of a title, as the tab bar adds them to its own least tab.
    static constexpr int kReadableCharacters = 14;
    // The widest a tab grows along its text, as desktop browsers hold theirs.
    static constexpr int kWidestTab = 240;

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize whole = QTabBar::tabSizeHint(index);
        if (upright())
            whole.setHeight(std::min(whole.height(), kWidestTab));
        else
            whole.setWidth(std::min(whole.width(), kWidestTab));
        return whole;
    }

    QSize minimumTabSizeHint(int index) const override
    {
        QSize least = QTabBar::minimumTabSizeHint(index);
        const QSize whole = tabSizeHint(index);
        const int readable = fontMetrics().averageCharWidth() * kReadableCharacters;
        if (upright())
            least.setHeight(std::min(whole.height(), least.height() + readable));
        else
            least.setWidth(std::min(whole.width(), least.width() + readable));
        return least;
    }

private:
    // On the left or right side the tabs stand on end: their text runs down the strip.
    bool upright() const
    {
        return shape() == QTabBar::RoundedWest || shape() == QTabBar::RoundedEast ||
               shape() == QTabBar::TriangularWest || shape() == QTabBar::TriangularEast;
    }
};

} // namespace

TabWorkspace::TabWorkspace(QWidget* parent)
    : QWidget(parent), m_layout(new QGridLayout(this)), m_tabs(new WorkspaceTabBar(this)),
      m_area(new QMdiArea(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_area, 1, 1);
    m_area->setViewMode(QMdiArea::SubWindowView);
    m_area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
    // A closed window hands the focus back to the window used before it.
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // Windows beyond the area are reached by scrolling; without scroll bars the area's least
    // size would be that of its largest window, and the main window would grow to it.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_tabs->setTabsClosable(true);
    m_tabs->setExpanding(false);
    m_tabs->setDocumentMode(true);
    m_tabs->setElideMode(Qt::ElideRight);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    placeTabBar();

    m_area->installEventFilter(this);
    connect(m_area, &QMdiArea::subWindowActivated, this, &TabWorkspace::onWindowActivated);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (QMdiSubWindow* window = windowAt(index); window && m_area->activeSubWindow() != window)
            m_area->setActiveSubWindow(window);
    });
    connect(m_tabs, &QTabBar::tabCloseRequested, this, [this](int index) {
        if (QMdiSubWindow* window = windowAt(index))
            window->close();
    });
    connect(m_tabs, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { Q_EMIT rightClicked(m_tabs->tabAt(pos), m_tabs->mapToGlobal(pos)); });
}

TabWorkspace::~TabWorkspace()
{
    // The windows go first, while the tab strip they report their end to is still there. Their
    // end moves the strip's current tab and may activate another window; nothing may then
    // call into an area that is half destroyed.
    disconnect(m_tabs, &QTabBar::currentChanged, this, nullptr);
    disconnect(m_area, nullptr, this, nullptr);
    delete m_area;
}

Qt::WindowStates TabWorkspace::settledWindowState(const QWidget* window)
{
    const auto* own = dynamic_cast<const WorkspaceWindow*>(window);
    return own ? own->settledState : window->windowState();
}

QMdiSubWindow* TabWorkspace::addWindow(QWidget* widget)
{
    auto* window = new WorkspaceWindow;
    window->setWidget(widget);
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_area->addSubWindow(window);
    widget->installEventFilter(this);
    connect(window, &QObject::destroyed, this, &TabWorkspace::removeTabOf);
    connect(window, &QObject::destroyed, this, &TabWorkspace::showUncoveredSoon);
    window->onStateChange = [this] { showUncoveredSoon(); };
    showUncoveredSoon();

    const int at = m_newTabsLeft ? 0 : m_tabs->count();
    int index = 0;
    {
        const QSignalBlocker blocker(m_tabs);
        index =
            m_tabs->insertTab(at, m_iconsVisible ? widget->windowIcon() : QIcon(), workspaceTabText(*widget));
        m_tabs->setTabData(index, QVariant::fromValue(static_cast<QObject*>(window)));
    }
    Q_EMIT newItem(index);
    return window;
}

int TabWorkspace::count() const
{
    return m_tabs->count();
}

int TabWorkspace::indexOf(const QMdiSubWindow* window) const
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->tabData(i).value<QObject*>() == window)
            return i;
    }
    return -1;
}

QMdiSubWindow* TabWorkspace::windowAt(int index) const
{
    if (index < 0 || index >= m_tabs->count())
        return nullptr;
    return static_cast<QMdiSubWindow*>(m_tabs->tabData(index).value<QObject*>());
}

void TabWorkspace::setTabsVisible(bool visible)
{
    m_tabsVisible = visible;
    m_tabs->setVisible(visible);
    // The strip takes its room at once: a window drawn before it has it is laid out and drawn
    // again whole a moment later, its page's view resized on the way.
    m_layout->activate();
}

bool TabWorkspace::tabsVisible() const
{
    return m_tabsVisible;
}

void TabWorkspace::setPosition(Position position)
{
    m_position = position;
    placeTabBar();
}

void TabWorkspace::setTabIconsVisible(bool visible)
{
    m_iconsVisible = visible;
    for (int i = 0; i < m_tabs->count(); ++i) {
        const QMdiSubWindow* window = windowAt(i);
        m_tabs->setTabIcon(i,
                           visible && window && window->widget() ? window->widget()->windowIcon() : QIcon());
    }
}

void TabWorkspace::tileRows()
{
    tile(Qt::Vertical);
}

void TabWorkspace::tileColumns()
{
    tile(Qt::Horizontal);
}

void TabWorkspace::tile(Qt::Orientation orientation)
{
    QList<QMdiSubWindow*> windows;
    const QList<QMdiSubWindow*> all = m_area->subWindowList(QMdiArea::CreationOrder);
    QSize least;
    for (QMdiSubWindow* window : all) {
        if (!window->isMinimized() && window->isVisible()) {
            windows.append(window);
            least = least.expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize());
        }
    }
    if (windows.isEmpty())
        return;
    // Rows stand in one column, columns in one row, while each window keeps its least size;
    // more windows take further columns (or rows), so that every window lies inside the area.
    const QRect area = m_area->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    const bool rows = orientation == Qt::Vertical;
    const int room =
        rows ? area.height() / std::max(1, least.height()) : area.width() / std::max(1, least.width());
    const int lines = (n + std::max(1, room) - 1) / std::max(1, room);
    const int perLine = (n + lines - 1) / lines;
    // Across the lines and along one line, each window takes its share of the area.
    const auto share = [](int length, int index, int count) {
        return std::pair(length * index / count, length * (index + 1) / count - length * index / count);
    };
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* window = windows.at(i);
        if (window->isMaximized())
            window->showNormal();
        const int line = i / perLine;
        const int slot = i % perLine;
        const int inLine = std::min(perLine, n - line * perLine);
        const auto [across, thickness] = share(rows ? area.width() : area.height(), line, lines);
        const auto [along, length] = share(rows ? area.height() : area.width(), slot, inLine);
        if (rows)
            window->setGeometry(across, along, thickness, length);
        else
            window->setGeometry(along, across, length, thickness);
    }
}

void TabWorkspace::ensureActiveTabVisible()
{
    const int index = indexOf(m_area->activeSubWindow());
    if (index < 0)
        return;
    // Re-selecting the current tab makes the bar scroll it into view.
    const QSignalBlocker blocker(m_tabs);
    m_tabs->setCurrentIndex(index);
    m_tabs->update();
}

bool TabWorkspace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Show) {
        m_areaShown = true;
        sizeWindowsMadeUnseen();
    }
    if (watched == m_area && event->type() == QEvent::Hide)
        m_areaShown = false;
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::WindowIconChange) {
        auto* widget = qobject_cast<QWidget*>(watched);
        for (int i = 0; widget && i < m_tabs->count(); ++i) {
            const QMdiSubWindow* window = windowAt(i);
            if (!window || window->widget() != widget)
                continue;
            if (event->type() == QEvent::WindowTitleChange)
                m_tabs->setTabText(i, workspaceTabText(*widget));
            else if (m_iconsVisible)
                m_tabs->setTabIcon(i, widget->windowIcon());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TabWorkspace::sizeWindowsMadeUnseen()
{
    // Windows made before the area was first shown (the last session at start-up) take the
    // cascade size now that the area has its own.
    for (QMdiSubWindow* window : m_area->subWindowList()) {
        auto* own = dynamic_cast<WorkspaceWindow*>(window);
        if (own && own->sizedBlind && !window->isMaximized() && !window->isMinimized())
            window->resize(window->sizeHint());
    }
}

void TabWorkspace::showUncoveredSoon()
{
    // Hiding and showing contents while the area changes a window's state would change states
    // again.
    if (std::exchange(m_uncoverPending, true))
        return;
    QMetaObject::invokeMethod(this, &TabWorkspace::showUncoveredOnly, Qt::QueuedConnection);
}

void TabWorkspace::showUncoveredOnly()
{
    m_uncoverPending = false;
    const QList<QMdiSubWindow*> stacked = m_area->subWindowList(QMdiArea::StackingOrder);
    const QMdiSubWindow* top = stacked.isEmpty() ? nullptr : stacked.last();
    const bool covering = top && (TabWorkspace::settledWindowState(top) & Qt::WindowMaximized);
    // The area activates each window whose contents show again: the user stays in the window
    // they were in (one restored from maximised, F11 left), not the covered one shown last.
    const QPointer<QMdiSubWindow> current = m_area->currentSubWindow();
    for (QMdiSubWindow* window : stacked) {
        if (QWidget* content = window->widget())
            content->setVisible(!covering || window == top);
    }
    if (current && m_area->currentSubWindow() != current)
        m_area->setActiveSubWindow(current);
}

void TabWorkspace::onWindowActivated(QMdiSubWindow* window)
{
    // The window brought on top shows its contents at once; those it covers go once the area
    // has settled. The area's own show activates each of its windows in turn: their contents
    // wait for the area to settle, or every covered page would lay out and draw itself once (a
    // web view its first frame).
    if (m_areaShown && window && window->widget())
        window->widget()->show();
    showUncoveredSoon();
    const int index = indexOf(window);
    if (index >= 0 && m_tabs->currentIndex() != index) {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
}

void TabWorkspace::removeTabOf(QObject* window)
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->tabData(i).value<QObject*>() == window) {
            m_tabs->removeTab(i);
            return;
        }
    }
}

void TabWorkspace::placeTabBar()
{
    m_layout->removeWidget(m_tabs);
    // Along its length the strip scrolls its tabs: it never asks the window for the room all
    // of them would take.
    const bool vertical = m_position == Left || m_position == Right;
    m_tabs->setSizePolicy(vertical ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                          vertical ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    switch (m_position) {
    case Top:
        m_tabs->setShape(QTabBar::RoundedNorth);
        m_layout->addWidget(m_tabs, 0, 1);
        break;
    case Bottom:
        m_tabs->setShape(QTabBar::RoundedSouth);
        m_layout->addWidget(m_tabs, 2, 1);
        break;
    case Left:
        m_tabs->setShape(QTabBar::RoundedWest);
        m_layout->addWidget(m_tabs, 1, 0);
        break;
    case Right:
        m_tabs->setShape(QTabBar::RoundedEast);
        m_layout->addWidget(m_tabs, 1, 2);
        break;
    }
    m_tabs->setVisible(m_tabsVisible);
}
