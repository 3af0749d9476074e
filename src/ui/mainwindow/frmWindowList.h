#pragma once

#include <QWidget>

class MDIForm1;
class QDateTime;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class frmBrowser;

// The window list popup: a sizable tool window over the main window with a tree of the open
// browser windows (caption; beneath it the address and the creation time). Choosing an
// entry brings its window to the front and shows its address in the status bar. It is a
// snapshot: the main window closes it whenever a browser window is made or closed.
class frmWindowList : public QWidget
{
    Q_OBJECT

public:
    explicit frmWindowList(MDIForm1& form);

    // Makes a new popup, remembers it as the main window's frmWinList and shows it, not
    // modal. A popup opened before is closed first: it would only show an older set.
    static frmWindowList* ShowFor(MDIForm1& form);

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

    MDIForm1& m_form;
    QLabel* oStatusPane;
};
