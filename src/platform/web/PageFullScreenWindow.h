#pragma once

#include <QPointer>
#include <QWidget>

class QWebEnginePage;
class QWebEngineView;

// A control's page shown alone on the whole screen: a top-level view takes the page over while
// it shows and gives it back to the control's view when it goes. Any key asks to leave and goes
// nowhere else, not to the page and not to a shortcut of the window behind: a page shown so has
// no bars, and the key that leaves must not also act (F5 must not reload what it leaves).
class PageFullScreenWindow : public QWidget
{
    Q_OBJECT

public:
    PageFullScreenWindow(QWebEnginePage* page, QWebEngineView* home);
    ~PageFullScreenWindow() override;

Q_SIGNALS:
    // A key was pressed or the window was closed; asked once, from the event loop.
    void leaveRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void requestLeave();

    QWebEnginePage* m_page;
    QPointer<QWebEngineView> m_home;
    QWebEngineView* m_view;
    bool m_leaveRequested = false;
};
