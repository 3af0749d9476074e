#include "ui/browser/BrowserCommandBars.h"

#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/CommandBars.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/ZoomSteps.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

using AppInit::UIText;
namespace Id = BrowserCommand;

namespace {

using enum CommandBars::EntryFlag;

constexpr auto kIcon = CommandBars::DisplayIcon;
constexpr auto kIconAndCaption = CommandBars::DisplayIconAndCaption;

// Room the toolbar layout keeps around each bar of a row (handle, margins).
constexpr int kBarSlack = 12;

void setPopupMode(QToolBar* bar, QAction* control, QToolButton::ToolButtonPopupMode mode)
{
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(control)))
        button->setPopupMode(mode);
}

} // namespace

BrowserCommandBars::BrowserCommandBars(QMainWindow* window, CommandBars* bars, QToolBar* toolbar,
                                       QToolBar* adressbar, QToolBar* anim, QComboBox* addressBox)
    : QObject(window), m_window(window), m_bars(bars), m_toolbar(toolbar), m_adressbar(adressbar),
      m_anim(anim), m_addressBox(addressBox)
{}

QMenu* BrowserCommandBars::MyComputerMenu() const
{
    return m_myComputer ? m_myComputer->menu() : nullptr;
}

// ---------------------------------------------------------------- building blocks

QAction* BrowserCommandBars::add(QWidget* barOrMenu, const Entry& entry, const QString& caption)
{
    return m_bars->addEntry(barOrMenu, entry, caption);
}

QAction* BrowserCommandBars::addSplit(QToolBar* bar, const Entry& entry, const QString& caption, int menuId)
{
    QAction* control = m_bars->addSplitButton(bar, entry.id, caption);
    m_bars->setIconId(control, entry.icon);
    CommandBars::setBeginGroup(control, entry.sep);
    control->setToolTip(caption);
    CommandBars::setBarId(control->menu(), menuId);
    setPopupMode(bar, control, QToolButton::MenuButtonPopup);
    return control;
}

QMenu* BrowserCommandBars::addMenuButton(QWidget* barOrMenu, const Entry& entry, const QString& caption,
                                         int menuId)
{
    QMenu* menu = m_bars->addSubMenu(barOrMenu, entry.id, caption);
    QAction* control = menu->menuAction();
    m_bars->setIconId(control, entry.icon);
    CommandBars::setBeginGroup(control, entry.sep);
    CommandBars::setDisplayStyle(control, entry.style);
    CommandBars::setBarId(menu, menuId);
    if (auto* bar = qobject_cast<QToolBar*>(barOrMenu))
        setPopupMode(bar, control, QToolButton::InstantPopup);
    return menu;
}

// ---------------------------------------------------------------- set-up

void BrowserCommandBars::CreateCommandBars(const Prefer* prefer, const PreferExt* preferExt,
                                           const ImageManager* images)
{
    // The bars follow the application's look, which the visual theme sets for every window.
    m_bars->setImageManager(images);
    ApplyCommandBarsOptions(preferExt);
    for (QToolBar* bar : {m_toolbar, m_adressbar, m_anim}) {
        bar->setObjectName(bar->windowTitle());
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setAllowedAreas(Qt::TopToolBarArea);
        CommandBars::setBarIconSize(bar, kIconSize);
        m_bars->addBar(bar);
        bar->installEventFilter(this);
    }
    CreateToolbar(prefer);
    CreateAdressbar();
    CreateAnimBar();
    ArrangeBars();
    m_window->installEventFilter(this);
}

void BrowserCommandBars::CreateToolbar(const Prefer* prefer)
{
    QToolBar* bar = m_toolbar;
    // A new window has no history: the control enables these once it has some.
    add(bar, {.id = Id::Back, .icon = 100}, UIText(602))->setEnabled(false);
    add(bar, {.id = Id::Forward, .icon = 101}, UIText(601))->setEnabled(false);
    add(bar, {.id = Id::Stop, .icon = 102}, UIText(603));

    QMenu* refresh = addSplit(bar, {.id = Id::Refresh, .icon = 103}, UIText(604), 0)->menu();
    CommandBars::setBarIconSize(refresh, kIconSize);
    add(refresh, {.id = Id::RefreshInterval, .icon = 407}, UIText(600));
    add(refresh, {.id = Id::VisitAllLinks, .sep = true}, UIText(605));
    add(refresh, {.id = Id::VisitFrameLinks}, UIText(606));

    // The home page and the search engine as they are now; the window keeps them.
    const QString home = prefer ? prefer->HomeUrl() : QString();
    const QString engine = prefer ? prefer->SearchEngine() : QString();
    add(addSplit(bar, {.id = Id::Home, .icon = 104}, home, 0)->menu(), {.id = Id::SetAsHome}, UIText(1027));

    QMenu* search = addSplit(bar, {.id = Id::Search, .icon = 428}, engine, 0)->menu();
    CommandBars::setBarIconSize(search, kIconSize);
    add(search, {.id = Id::ProgramSearch, .icon = 105}, UIText(1500));
    add(search, {.id = Id::FindInDocument, .icon = 118, .sep = true}, UIText(1514));

    QMenu* windows =
        addSplit(bar, {.id = Id::NewWindow, .icon = 106, .sep = true}, UIText(201), Id::NewWindow)->menu();
    CommandBars::setBarIconSize(windows, kIconSize);
    add(windows, {.id = Id::NewHomeWindow, .icon = 104}, UIText(201));
    add(windows, {.id = Id::NewBlankWindow, .icon = 304}, UIText(209));
    add(windows, {.id = Id::NewFileWindow, .icon = 500}, UIText(210));
    add(windows, {.id = Id::CloneWindow, .sep = true}, UIText(616));
    add(windows, {.id = Id::OpenAllLinks, .sep = true}, UIText(617));
    add(windows, {.id = Id::ClosePopups, .sep = true}, UIText(426));
    add(windows, {.id = Id::CloseOthers}, UIText(422));
    add(windows, {.id = Id::CloseAll}, UIText(411));

    // Its menu is the drive and system-folder menu, filled by its own builder.
    m_myComputer =
        addSplit(bar, {.id = Id::MyComputer, .icon = 500, .sep = true}, UIText(607), Id::MyComputer);

    QMenu* mail = addSplit(bar, {.id = Id::Mail, .icon = 108, .sep = true}, UIText(608), 0)->menu();
    add(mail, {.id = Id::MailMenuItem}, UIText(608));
    add(mail, {.id = Id::SendLink}, UIText(614));

    add(bar, {.id = Id::Save, .icon = 111, .sep = true}, UIText(611));

    QMenu* print = addSplit(bar, {.id = Id::Print, .icon = 112}, UIText(612), 0)->menu();
    add(print, {.id = Id::PrintMenuItem}, UIText(206));
    add(print, {.id = Id::PageSetup}, UIText(211));
    add(print, {.id = Id::PrintPreview}, UIText(207));
}

void BrowserCommandBars::CreateAdressbar()
{
    m_adressbar->addWidget(new QLabel(UIText(610), m_adressbar));
    m_addressBox->setEditable(true);
    m_addressBox->setInsertPolicy(QComboBox::NoInsert);
    m_addressBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_addressBox->setMinimumWidth(kAddressBoxMinWidth);
    m_addressBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_adressbar->addWidget(m_addressBox);
    QAction* go = add(m_adressbar, {.id = Id::GoTo, .icon = 205, .style = kIcon}, UIText(623));
    go->setToolTip(UIText(623));
    if (QWidget* button = m_adressbar->widgetForAction(go))
        button->setObjectName(QStringLiteral("GoTo"));
}

void BrowserCommandBars::CreateAnimBar()
{
    QMenu* active = addMenuButton(m_anim, {.id = Id::ActiveWindowMenu, .icon = 302, .style = kIcon},
                                  QString(), Id::ActiveWindowMenu);
    active->menuAction()->setToolTip(UIText(406));
    CommandBars::setBarIconSize(active, kIconSize);
    add(active, {.id = Id::AddressBarOnOff, .flags = kCheck}, UIText(407));
    add(active, {.id = Id::ToolbarOnOff, .flags = kCheck}, UIText(408));
    add(active, {.id = Id::BothOnOff, .flags = kCheck}, UIText(409));

    QMenu* textSize =
        addMenuButton(active, {.id = Id::TextSizeMenu, .icon = 420, .sep = true, .style = kIconAndCaption},
                      UIText(314), Id::TextSizeMenu);
    for (const auto& [id, text] : {std::pair{137, 319}, {138, 318}, {139, 317}, {140, 316}, {141, 315}})
        add(textSize, {.id = id, .flags = kCheck | kStaysOpen}, UIText(text));

    QMenu* zoom =
        addMenuButton(active, {.id = Id::ZoomMenu, .icon = 419, .sep = true, .style = kIconAndCaption},
                      UIText(320), Id::ZoomMenu);
    int zoomId = Id::Zoom100;
    for (const int step : kZoomSteps)
        add(zoom, {.id = zoomId++, .flags = kCheck | kStaysOpen}, ZoomCaption(step));

    add(active, {.id = Id::PictureList, .icon = 417, .sep = true}, UIText(427));
    add(active, {.id = Id::DocumentStructure, .icon = 418}, UIText(428));
    add(active, {.id = Id::Source, .icon = 427}, UIText(1122));
    add(active, {.id = Id::DisableScriptErrors, .icon = 159, .sep = true, .flags = kCheck}, UIText(759));

    QMenu* feeds =
        addMenuButton(m_anim, {.id = Id::NewsFeeds, .icon = 300, .sep = true, .style = kIconAndCaption},
                      QString(), Id::NewsFeeds);
    feeds->menuAction()->setToolTip(UIText(429));
    feeds->menuAction()->setEnabled(false);
    CommandBars::setBarIconSize(feeds, kIconSize);
}

void BrowserCommandBars::ApplyCommandBarsOptions(const PreferExt* preferExt)
{
    m_bars->setFadedIcons(preferExt && preferExt->FadedIcons() != 0);
}

void BrowserCommandBars::UpdateVisualStyle(const PreferExt* preferExt)
{
    ApplyCommandBarsOptions(preferExt);
    for (QToolBar* bar : {m_toolbar, m_adressbar, m_anim})
        bar->updateGeometry();
    StretchAddressBox();
}

// ---------------------------------------------------------------- the bars' row

void BrowserCommandBars::ArrangeBars()
{
    for (QToolBar* bar : {m_adressbar, m_toolbar, m_anim}) {
        const bool shown = !bar->isHidden();
        m_window->addToolBar(Qt::TopToolBarArea, bar);
        bar->setVisible(shown);
    }
    StretchAddressBox();
}

void BrowserCommandBars::StretchAddressBox()
{
    // A row of toolbars gives its spare width to the last bar; the address bar is first, so it
    // takes that width itself by asking for it.
    int others = 0;
    for (const QToolBar* bar : {m_toolbar, m_anim}) {
        if (!bar->isHidden())
            others += bar->sizeHint().width() + kBarSlack;
    }
    const int box = qMax(m_addressBox->sizeHint().width(), m_addressBox->minimumWidth());
    const int rest = m_adressbar->sizeHint().width() - box + kBarSlack;
    m_addressBox->setMinimumWidth(qMax(kAddressBoxMinWidth, m_window->width() - others - rest));
}

bool BrowserCommandBars::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((watched == m_window && type == QEvent::Resize) ||
        (watched != m_window && (type == QEvent::Show || type == QEvent::Hide)))
        StretchAddressBox();
    return QObject::eventFilter(watched, event);
}
