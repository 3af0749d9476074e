#pragma once

#include <QDateTime>
#include <QMainWindow>
#include <QString>

class BrowserHost;
class QLineEdit;
class QToolBar;

// One browser window: a child of the main window with its toolbar, address bar and
// animation bar. The main window makes it (MDIForm1::CreateBrowser), registers it under its
// ID and shows it as a tab.
class frmBrowser : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmBrowser(BrowserHost* host, QWidget* parent = nullptr);

    QString StartingAddress; // used when the window navigates with an empty address
    int ID = 0;              // the n of the window's key "[n]"; 0 until registered
    QString sXmlFeedUrl;
    bool bIsPopup = false;
    QString sFormCaption;
    QDateTime dtCreated;
    bool bFullScreenWin = false;

    QToolBar* CMDToolbar;
    QToolBar* CMDAdressbar;
    QToolBar* CMDAnim;
    QLineEdit* txtAdresstext;

    // An empty address means StartingAddress.
    void Navigate(const QString& sUrl);
    QString LocationURL() const { return m_location; }

    // The text without one pair of enclosing double quotes (both ends must have one).
    static QString TrimChars(const QString& text);

    void SetToolVisible(bool visible);
    void SetBarPosLeft();
    void SetFormCaption(const QString& sText);
    void DisableAllTimers();

    // Marks the window as counted by the main window, so its unload lowers the count.
    void MarkCounted() { m_counted = true; }

    // The window state the main window reads and sets: 0 normal, 1 minimised, 2 maximised.
    int WindowState() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    BrowserHost* m_host;
    QString m_location;
    bool m_counted = false;
    bool m_unloaded = false;
};
