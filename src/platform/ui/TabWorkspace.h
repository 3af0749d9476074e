#pragma once

#include <QWidget>

class QGridLayout;
class QMdiArea;
class QMdiSubWindow;
class QTabBar;

// A tab strip kept in step with a multiple-document area in sub-window view: one tab per
// window, so windows can be tabs and still be cascaded, tiled, minimised or normal. The tab
// follows its window's title and icon; selecting a tab activates its window and the other
// way round; a tab's close button closes its window.
class TabWorkspace : public QWidget
{
    Q_OBJECT

public:
    // The strip's positions, numbered as the command bars number them.
    enum Position
    {
        Top = 0,
        Left = 1,
        Bottom = 2,
        Right = 3
    };

    explicit TabWorkspace(QWidget* parent = nullptr);
    ~TabWorkspace() override;

    QMdiArea* mdiArea() const { return m_area; }
    QTabBar* tabBar() const { return m_tabs; }

    // Puts the widget into a new sub-window (deleted when closed) and gives it a tab.
    QMdiSubWindow* addWindow(QWidget* widget);

    // The window's state as last set. While the area resizes a maximised sub-window (its own
    // resize, the layout of what it holds), windowState() reads it as normal until the resize
    // ends; this keeps answering maximised. Any other widget answers its windowState().
    static Qt::WindowStates settledWindowState(const QWidget* window);

    int count() const;
    int indexOf(const QMdiSubWindow* window) const;
    QMdiSubWindow* windowAt(int index) const;

    void setTabsVisible(bool visible);
    bool tabsVisible() const;

    void setPosition(Position position);
    Position position() const { return m_position; }

    // New tabs go to the left end of the strip instead of the right end.
    void setNewTabsLeft(bool left) { m_newTabsLeft = left; }
    void setTabIconsVisible(bool visible);

    // Normal windows one above the other (rows) or side by side (columns), filling the area.
    void tileRows();
    void tileColumns();

    // Scrolls the active window's tab into view.
    void ensureActiveTabVisible();

Q_SIGNALS:
    void newItem(int index);
    // A right click on the strip: the tab's index, or -1 outside any tab.
    void rightClicked(int index, const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onWindowActivated(QMdiSubWindow* window);
    // Only what a maximised window on top leaves to be seen is shown: the windows below it have
    // their contents hidden (a web view composed on every repaint costs the same whether
    // covered or not), and get them back as soon as they could be seen.
    void showUncoveredOnly();
    // Once the area has settled (queued, once however often asked).
    void showUncoveredSoon();
    void sizeWindowsMadeUnseen();
    void removeTabOf(QObject* window);
    void placeTabBar();
    void tile(Qt::Orientation orientation);

    QGridLayout* m_layout;
    QTabBar* m_tabs;
    QMdiArea* m_area;
    Position m_position = Top;
    bool m_newTabsLeft = false;
    bool m_tabsVisible = true;
    bool m_iconsVisible = true;
    bool m_uncoverPending = false;
    // From the area's show event to its hide event; not while the area's own show shows (and
    // activates) its windows.
    bool m_areaShown = false;
};
