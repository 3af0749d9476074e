#include "ui/browser/frmBrowser.h"

#include "app/TextHelpers.h"
#include "ui/browser/BrowserHost.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

frmBrowser::frmBrowser(BrowserHost* host, QWidget* parent)
    : QMainWindow(parent), CMDToolbar(new QToolBar(QStringLiteral("Toolbar"), this)),
      CMDAdressbar(new QToolBar(QStringLiteral("Adressbar"), this)),
      CMDAnim(new QToolBar(QStringLiteral("Anim"), this)), txtAdresstext(new QLineEdit(this)), m_host(host)
{
    dtCreated = QDateTime::currentDateTime();
    for (QToolBar* bar : {CMDToolbar, CMDAdressbar, CMDAnim}) {
        bar->setObjectName(bar->windowTitle());
        bar->setMovable(false);
    }
    CMDAdressbar->addWidget(txtAdresstext);
    addToolBar(Qt::TopToolBarArea, CMDToolbar);
    addToolBar(Qt::TopToolBarArea, CMDAdressbar);
    addToolBar(Qt::TopToolBarArea, CMDAnim);
    setCentralWidget(new QLabel(this));
}

void frmBrowser::Navigate(const QString& sUrl)
{
    const QString url = sUrl.isEmpty() ? StartingAddress : sUrl;
    // Shell namespace items have no place to go on this system.
    if (AppInit::IsShellNamespacePath(url))
        return;
    m_location = url;
    txtAdresstext->setText(url);
}

QString frmBrowser::TrimChars(const QString& text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.mid(1, text.size() - 2);
    return text;
}

void frmBrowser::SetToolVisible(bool visible)
{
    m_host->SetBothBarsCheck(visible);
    CMDAdressbar->setVisible(visible);
    CMDAnim->setVisible(visible);
    CMDToolbar->setVisible(visible);
}

void frmBrowser::SetBarPosLeft()
{
    // Re-adding the visible bars in their order docks them side by side from the left edge.
    if (!CMDAdressbar->isVisibleTo(this) && !CMDToolbar->isVisibleTo(this))
        return;
    for (QToolBar* bar : {CMDToolbar, CMDAdressbar, CMDAnim}) {
        const bool shown = bar->isVisibleTo(this);
        addToolBar(Qt::TopToolBarArea, bar);
        bar->setVisible(shown);
    }
}

void frmBrowser::SetFormCaption(const QString& sText)
{
    sFormCaption = sText;
    m_host->SetChildCaption(this, sText);
}

void frmBrowser::DisableAllTimers()
{
    // The window's refresh, round-trip and page-load timers arrive with the page features.
}

int frmBrowser::WindowState() const
{
    const QWidget* frame = parentWidget() ? parentWidget() : this;
    if (frame->isMinimized())
        return 1;
    return frame->isMaximized() ? 2 : 0;
}

void frmBrowser::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (m_unloaded)
        return;
    m_unloaded = true;
    DisableAllTimers();
    m_host->BrowserUnloaded(this, m_counted);
}
