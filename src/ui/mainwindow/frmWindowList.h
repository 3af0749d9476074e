#pragma once

#include <QPointer>
#include <QWidget>

class BrowserRegistry;
class CommandBars;
class QDateTime;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class Services;
class TabWorkspace;
class frmBrowser;

// The window list popup: a sizable tool window over the main window with a tree of the open
// browser windows (caption; beneath it the address and the creation time). Choosing an
// entry brings its window to the front and shows its address in the status bar. It is a
// snapshot: the main window closes it whenever a browser window is made or closed.
class frmWindowList : public QWidget
{
    Q_OBJECT

public:
    // A tool window of window, centred over it.
    frmWindowList(QWidget& window, const BrowserRegistry& registry, TabWorkspace& workspace,
                  const Services& services);

    // The address a window is listed with: a media window's media address, a feed's address,
    // the page a document structure or picture list was made from, or else (and whenever
    // that field is empty) the page's location.
    static QString AddressOf(const frmBrowser& window, bool isPlayerWindow);
    static QString CreatedText(const QDateTime& when);

    // Brings the window with that handle to the front through its tab, unless it is the
    // active one already; an unknown handle does nothing.
    void ActivateWindowByHandle(qint64 h);

    QTreeWidget* TreeView1;
    QString StatusText() const;

    // The smallest size the popup may be given, and its size when it opens (twips).
    static constexpr int kMinWidthTwips = 1260;
    static constexpr int kMinHeightTwips = 405;
    static constexpr int kDesignWidthTwips = 6480;
    static constexpr int kDesignHeightTwips = 3555;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void TreeView1_SelectionChange(QTreeWidgetItem* node);
    void ShowStatusText(const QTreeWidgetItem* windowEntry);
    QTreeWidgetItem* WindowEntry(qint64 h) const;
    qint64 ActiveHandle() const;

    QWidget& m_window;
    const BrowserRegistry& m_registry;
    TabWorkspace& m_workspace;
    const Services& m_services;
    QLabel* oStatusPane;
};

// The main window's window list: the popup it holds open (one at a time) and the command that
// opens it (1522), which shows from the tenth window.
class WindowListPopup
{
public:
    WindowListPopup(QWidget& window, CommandBars& bars, const BrowserRegistry& registry,
                    TabWorkspace& workspace, const Services& services);

    // Makes a new popup and shows it, not modal. A popup opened before is closed first: it
    // would only show an older set.
    frmWindowList* Show();
    void Close();
    // The popup open now; none once it closed.
    frmWindowList* Open() const { return m_open.data(); }
    void UpdateMoreWindowsItem();

private:
    QWidget& m_window;
    CommandBars& m_bars;
    const BrowserRegistry& m_registry;
    TabWorkspace& m_workspace;
    const Services& m_services;
    QPointer<frmWindowList> m_open;
};
