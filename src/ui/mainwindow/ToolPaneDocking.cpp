#include "ui/mainwindow/ToolPaneDocking.h"

#include "app/AppState.h"
#include "app/settings/PreferExt.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/TabStripPlacement.h"
#include "ui/mainwindow/ToolPaneSpans.h"
#include "ui/services/Services.h"
#include "ui/toolpanel/frmTools.h"

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

ToolPaneDocking::ToolPaneDocking(QMainWindow& window, ToolPanelHost& host, const BrowserRegistry& registry,
                                 TabStripPlacement& tabStrip, const Services& services,
                                 const PreferExt* preferExt)
    : QObject(&window), m_window(window), m_host(host), m_registry(registry), m_tabStrip(tabStrip),
      m_services(services), m_preferExt(preferExt), m_state(host)
{
    connect(qApp, &QApplication::focusChanged, this, &ToolPaneDocking::OnFocusChanged);
}

ToolPaneDocking::~ToolPaneDocking()
{
    // The panel's unload uses the state kept here.
    UnloadTools();
}

Qt::DockWidgetArea ToolPaneDocking::AreaOf(int toolDockingPos)
{
    switch (toolDockingPos) {
    case 0:
        return Qt::LeftDockWidgetArea;
    case 2:
        return Qt::TopDockWidgetArea;
    case 3:
        return Qt::BottomDockWidgetArea;
    default:
        return Qt::RightDockWidgetArea;
    }
}

void ToolPaneDocking::ShowToolPane()
{
    m_closePending = false;
    if (m_pane) {
        SelectPane();
        return;
    }
    auto* pane = new QDockWidget(&m_window);
    pane->setObjectName(QStringLiteral("ToolPane%1").arg(kPaneId));
    pane->setAttribute(Qt::WA_DeleteOnClose, false);
    pane->installEventFilter(this);
    connect(pane, &QDockWidget::dockLocationChanged, this, [this] { DockingPane_Action(PaneDocked); });
    m_pane = pane;
    // The panel loads as it is put into the pane.
    auto* tools = new frmTools(m_host, m_state, m_services.toolPages(), pane);
    pane->setWindowTitle(tools->Caption());
    connect(tools, &frmTools::captionChanged, pane, &QDockWidget::setWindowTitle);
    // Esc closes the pane once the key's own handling is over.
    connect(tools, &frmTools::escapePressed, this, &ToolPaneDocking::CloseDockingPane, Qt::QueuedConnection);
    m_tools = tools;
    pane->setWidget(tools);
    ApplyLook(m_accent);
    if (m_lastPlacement) {
        PlacePane(m_lastPlacement->area, m_lastPlacement->span);
        if (m_lastPlacement->floating) {
            pane->setFloating(true);
            pane->setGeometry(m_lastPlacement->floatingGeometry);
        }
    } else {
        PlaceAtSettingsSide();
    }
    SelectPane();
    m_tabStrip.TabEnsureVisible();
}

void ToolPaneDocking::PlacePane(Qt::DockWidgetArea area, int span)
{
    const bool sideways = ToolPaneSpans::IsSideways(area);
    m_pane->resize(sideways ? span : kPaneWidth, sideways ? kPaneHeight : span);
    m_window.addDockWidget(area, m_pane);
    m_window.resizeDocks({m_pane.data()}, {span}, sideways ? Qt::Horizontal : Qt::Vertical);
}

void ToolPaneDocking::PlaceAtSettingsSide()
{
    const Qt::DockWidgetArea area = AreaOf(m_preferExt ? m_preferExt->ToolDockingPos() : 1);
    PlacePane(area, ToolPaneSpans::SpanAt(area));
}

void ToolPaneDocking::RememberPlacement()
{
    // A pane already hidden has lost nothing, but its size may no longer be its own.
    if (!m_pane || !m_pane->isVisible())
        return;
    Placement placement;
    placement.area = m_window.dockWidgetArea(m_pane);
    if (placement.area == Qt::NoDockWidgetArea)
        placement.area = AreaOf(m_preferExt ? m_preferExt->ToolDockingPos() : 1);
    placement.span = ToolPaneSpans::IsSideways(placement.area) ? m_pane->width() : m_pane->height();
    placement.floating = m_pane->isFloating();
    placement.floatingGeometry = m_pane->geometry();
    m_lastPlacement = placement;
    if (!placement.floating)
        ToolPaneSpans::Keep(placement.area, placement.span);
}

void ToolPaneDocking::SelectPane()
{
    if (!m_pane)
        return;
    m_pane->show();
    m_pane->raise();
}

void ToolPaneDocking::ShowTool(int tool, int page)
{
    ShowToolPane();
    if (!m_tools)
        return;
    m_state.nCurrentTool = tool;
    // A panel still loading shows the page of nCurrentTool itself when its load ends.
    if (bToolWinBusy)
        return;
    m_tools->SelectToolTab();
    m_tools->ShowToolT(page);
}

void ToolPaneDocking::CloseDockingPane()
{
    RememberPlacement();
    if (m_tools && AppInit::IsAppBusy()) {
        if (m_pane)
            m_pane->hide();
        m_closePending = true;
        QTimer::singleShot(kBusyCloseRetryMs, this, [this] {
            if (m_closePending)
                CloseDockingPane();
        });
        return;
    }
    m_closePending = false;
    UnloadPanel();
    if (QDockWidget* pane = m_pane) {
        m_pane = nullptr;
        m_window.removeDockWidget(pane);
        pane->hide();
        pane->deleteLater();
    }
}

void ToolPaneDocking::UnloadPanel()
{
    // The size the user gave the pane holds for the next run too.
    RememberPlacement();
    UnloadTools();
}

void ToolPaneDocking::UnloadTools()
{
    // Reached from queued calls and the main window's unload, never from the panel's own
    // events, so the panel goes at once and its unload runs while everything it uses is there.
    if (frmTools* tools = m_tools) {
        m_tools = nullptr;
        delete tools;
    }
}

void ToolPaneDocking::DockingPane_Action(int action)
{
    switch (action) {
    case PaneClosed:
        CloseDockingPane();
        break;
    case PaneDocked:
        m_tabStrip.TabEnsureVisible();
        break;
    case PaneActivated:
        RestoreFocus();
        break;
    default:
        break;
    }
}

void ToolPaneDocking::RestoreFocus()
{
    frmBrowser* active = m_registry.Active();
    if (!active || m_restoringFocus)
        return;
    m_restoringFocus = true;
    QWidget* focused = QApplication::focusWidget();
    // A step whose widget cannot take the focus is passed over.
    active->setFocus(Qt::OtherFocusReason);
    if (m_tools)
        m_tools->setFocus(Qt::OtherFocusReason);
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
    m_restoringFocus = false;
}

void ToolPaneDocking::MoveToSettingsSide()
{
    // The side just confirmed in the settings holds for the next opening too; the size the user
    // gave the pane stays.
    RememberPlacement();
    m_lastPlacement.reset();
    if (!m_pane)
        return;
    m_window.removeDockWidget(m_pane);
    PlaceAtSettingsSide();
    SelectPane();
}

void ToolPaneDocking::ApplyLook(const QColor& accent)
{
    m_accent = accent;
    if (!m_pane)
        return;
    QPalette palette = m_window.palette();
    if (accent.isValid())
        palette.setColor(QPalette::Window, accent);
    m_pane->setPalette(palette);
}

bool ToolPaneDocking::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pane && event->type() == QEvent::Close) {
        RememberPlacement();
        // The pane goes once its close has been handled.
        QMetaObject::invokeMethod(
            this, [this] { DockingPane_Action(PaneClosed); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void ToolPaneDocking::OnFocusChanged(QWidget* old, QWidget* now)
{
    if (!m_pane || m_restoringFocus || !now)
        return;
    const bool nowInside = m_pane->isAncestorOf(now);
    const bool wasInside = old && m_pane->isAncestorOf(old);
    if (nowInside && !wasInside)
        DockingPane_Action(PaneActivated);
}
