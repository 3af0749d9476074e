#include "PageFullScreenWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWebEngineView>

PageFullScreenWindow::PageFullScreenWindow(QWebEnginePage* page, QWebEngineView* home)
    : m_page(page), m_home(home), m_view(new QWebEngineView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setStyleSheet(QStringLiteral("background: black"));
    m_view->setPage(page);
    // Application-wide: the keys reach the page's inner widget, and a shortcut is decided before
    // any widget sees its key.
    qApp->installEventFilter(this);
    showFullScreen();
    activateWindow();
    m_view->setFocus();
}

PageFullScreenWindow::~PageFullScreenWindow()
{
    qApp->removeEventFilter(this);
    if (m_home)
        m_home->setPage(m_page);
}

bool PageFullScreenWindow::eventFilter(QObject* /*watched*/, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken as the focus widget's own key: no shortcut fires.
        event->accept();
        return true;
    case QEvent::KeyPress:
        requestLeave();
        return true;
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

void PageFullScreenWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    requestLeave();
}

void PageFullScreenWindow::requestLeave()
{
    if (m_leaveRequested)
        return;
    m_leaveRequested = true;
    // Whoever answers deletes this window: not while it is still handling the event.
    QMetaObject::invokeMethod(this, &PageFullScreenWindow::leaveRequested, Qt::QueuedConnection);
}
