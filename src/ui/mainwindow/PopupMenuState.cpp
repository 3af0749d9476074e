#include "ui/mainwindow/PopupMenuState.h"

#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MenuBarRow.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace {

enum : int
{
    kFileMenu = 1000,
    kViewMenu = 1200,
    kTextSizeMenu = 1230,
    kZoomMenu = 1240,
    kActionsMenu = 1400,
    kWindowMenu = 1500,
    kQuickFolder = 1801,

    kLoadLayout = 1005,
    kSource = 1211,
    kPictureList = 1212,
    kDocumentStructure = 1213,
    kNewsFeeds = 1261,
};

constexpr int kPageCommands[] = {1006, 1008, 1009, 1007, 1010};
constexpr int kActionCommands[] = {1402, 1403, 1404, 1405, 1406};

void setEnabled(QAction* control, bool enabled)
{
    if (control)
        control->setEnabled(enabled);
}

void setVisible(QAction* control, bool visible)
{
    if (control)
        control->setVisible(visible);
}

} // namespace

QAction* PopupMenuState::main(int id) const
{
    return m_form.MDICommandBars()->FindControl(id);
}

QAction* PopupMenuState::menuBar(int id) const
{
    return m_form.MainBars ? CommandBars::FindControlIn(m_form.MainBars->MenuBar, id) : nullptr;
}

void PopupMenuState::InitCommandsPopup(QMenu* menu, int barId)
{
    switch (barId) {
    case kFileMenu:
        UpdateFileMenu();
        break;
    case kViewMenu:
        mn_Ansicht_Click();
        break;
    case kTextSizeMenu:
        m_form.mn_Textsize_Click();
        break;
    case kZoomMenu:
        m_form.mn_Zoom_Click();
        break;
    case kActionsMenu:
        UpdateActionsMenu();
        break;
    case kWindowMenu:
        m_form.MenuFenster();
        break;
    case kQuickFolder:
        m_form.AddQuickUrlSplitMenu();
        break;
    case MainCommand::SearchEngines:
        m_form.services().search().FillSearchProviderMenu();
        m_form.services().search().LoadSearchEngineIcon();
        WarnWhenNoSearchEngines(menu);
        break;
    default:
        break;
    }
}

void PopupMenuState::WarnWhenNoSearchEngines(const QMenu* menu)
{
    if (!menu || !CommandBars::Controls(menu).isEmpty())
        return;
    const QString file = m_form.prefer() ? m_form.prefer()->SearchEngineFile() : QString();
    ShowMessage(&m_form, QMessageBox::Warning, AppInit::UIText(1113),
                AppInit::UIText(1509) + QStringLiteral(" '") + file + QStringLiteral("' ") +
                    AppInit::UIText(1510));
}

void PopupMenuState::UpdateFileMenu()
{
    const bool window = m_form.ActiveBrowser() != nullptr;
    if (window)
        setEnabled(main(MainCommand::SaveLayout), true);
    for (int id : kPageCommands)
        setEnabled(main(id), window);
    if (!window) {
        setEnabled(main(MainCommand::SaveLayout), false);
        setEnabled(main(kLoadLayout), true);
    }
}

void PopupMenuState::UpdateActionsMenu()
{
    const frmBrowser* window = m_form.ActiveBrowser();
    setEnabled(menuBar(MainCommand::Clone), window && IsCloneable(*window));
    for (int id : kActionCommands)
        setEnabled(menuBar(id), window != nullptr);
}

bool PopupMenuState::IsCloneable(const frmBrowser& window)
{
    if (window.brwWebBrowser->LocationURL().toUpper() != QLatin1String("HTTP:///"))
        return true;
    const QString title = window.Snapshot.title;
    return title != AppInit::UIText(1140) && title != AppInit::UIText(1134);
}

void PopupMenuState::mn_Ansicht_Click()
{
    AppInit::RunLogged(QStringLiteral("MDIForm1.mn_Ansicht_Click()"), [&] {
        UpdateViewMenu(m_form.Browser.Count() > 0 ? m_form.ActiveBrowser() : nullptr);
    });
}

void PopupMenuState::UpdateViewMenu(frmBrowser* window)
{
    for (int id : {kSource, kPictureList, kTextSizeMenu, kZoomMenu, kDocumentStructure})
        setEnabled(main(id), false);
    setVisible(main(kNewsFeeds), false);
    if (!window)
        return;

    const bool htmlDocument = window->Snapshot.valid && window->Snapshot.isHtml();
    const bool player = window->IsPlayerWindow();
    const QString kind = window->sMimeType.toUpper();
    if (htmlDocument || !window->sMimeType.isEmpty()) {
        setEnabled(main(kSource), true);
        setEnabled(main(kTextSizeMenu), true);
        setEnabled(main(kPictureList), true);
        setEnabled(main(kZoomMenu), !player);
        setEnabled(main(kDocumentStructure), true);
    }

    if (window->brwWebBrowser->Busy() || kind.contains(QLatin1String("XML")))
        return;

    Feeds& feedService = m_form.services().feeds();
    const int feeds = feedService.GetFeedCount(window);
    QAction* ownFeeds =
        window->CMDAnim ? CommandBars::FindControlIn(window->CMDAnim, BrowserCommand::NewsFeeds) : nullptr;
    setVisible(main(kNewsFeeds), feeds >= 1);
    if (feeds >= 1)
        feedService.CreateMainFeedsMenu(feeds);
    setEnabled(ownFeeds, feeds >= 1);

    if (player) {
        for (int id : {kSource, kTextSizeMenu, kPictureList, kDocumentStructure})
            setEnabled(main(id), false);
    }
    if (kind.contains(QLatin1String("ADOBE"))) {
        for (int id : {kTextSizeMenu, kPictureList, kDocumentStructure, kZoomMenu})
            setEnabled(main(id), false);
    }
    if (kind.contains(QLatin1String("GIF")) || kind.contains(QLatin1String("JPG")) ||
        kind.contains(QLatin1String("PNG")))
        setEnabled(main(kTextSizeMenu), false);
    if (kind.contains(QLatin1String("QUICKTIME"))) {
        setEnabled(main(kZoomMenu), false);
        setEnabled(main(kTextSizeMenu), false);
    }
    m_form.SetMenuPrevNext();
}
