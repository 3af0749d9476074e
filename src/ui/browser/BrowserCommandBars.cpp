#include "ui/browser/BrowserCommandBars.h"

#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "history/CSessionManager.h"
#include "platform/ui/CommandBars.h"
#include "ui/browser/AddressBox.h"
#include "ui/browser/BrowserCommandDispatch.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/ZoomSteps.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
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

const BrowserCommandDispatch::Row& rowOf(int id)
{
    return PlacedCommandRow(BrowserCommandDispatch::Table(), id);
}

QString captionOf(int id)
{
    const int text = rowOf(id).text;
    return text != 0 ? UIText(text) : QString();
}

} // namespace

BrowserCommandBars::BrowserCommandBars(QMainWindow* window, CommandBars* bars, QToolBar* toolbar,
                                       QToolBar* adressbar, QToolBar* anim, AddressBox* addressBox)
    : QObject(window), m_window(window), m_bars(bars), m_toolbar(toolbar), m_adressbar(adressbar),
      m_anim(anim), m_addressBox(addressBox)
{}

QMenu* BrowserCommandBars::MyComputerMenu() const
{
    return m_myComputer ? m_myComputer->menu() : nullptr;
}

// ---------------------------------------------------------------- building blocks

QAction* BrowserCommandBars::add(QWidget* barOrMenu, int id, const CommandPlacement& place)
{
    return add(barOrMenu, id, place, captionOf(id));
}

QAction* BrowserCommandBars::add(QWidget* barOrMenu, int id, const CommandPlacement& place,
                                 const QString& caption)
{
    return m_bars->addEntry(barOrMenu, CommandEntry(rowOf(id), id, place), caption);
}

QAction* BrowserCommandBars::addSplit(QToolBar* bar, int id, const CommandPlacement& place, int menuId)
{
    return addSplit(bar, id, place, menuId, captionOf(id));
}

QAction* BrowserCommandBars::addSplit(QToolBar* bar, int id, const CommandPlacement& place, int menuId,
                                      const QString& caption)
{
    QAction* control = m_bars->addSplitButton(bar, id, caption);
    m_bars->setIconId(control, rowOf(id).icon);
    CommandBars::setBeginGroup(control, place.sep);
    control->setToolTip(caption);
    CommandBars::setBarId(control->menu(), menuId);
    setPopupMode(bar, control, QToolButton::MenuButtonPopup);
    return control;
}

QMenu* BrowserCommandBars::addMenuButton(QWidget* barOrMenu, const Entry& entry, const QString& caption)
{
    QMenu* menu = m_bars->addSubMenu(barOrMenu, entry.id, caption);
    QAction* control = menu->menuAction();
    m_bars->setIconId(control, entry.icon);
    CommandBars::setBeginGroup(control, entry.sep);
    CommandBars::setDisplayStyle(control, entry.style);
    CommandBars::setBarId(menu, entry.id);
    if (auto* bar = qobject_cast<QToolBar*>(barOrMenu))
        setPopupMode(bar, control, QToolButton::InstantPopup);
    return menu;
}

QMenu* BrowserCommandBars::addMenuButton(QWidget* barOrMenu, int id, const CommandPlacement& place)
{
    // A menu button on a bar shows its caption as a tooltip only.
    QMenu* menu = addMenuButton(barOrMenu, CommandEntry(rowOf(id), id, place), QString());
    menu->menuAction()->setToolTip(captionOf(id));
    CommandBars::setBarIconSize(menu, kIconSize);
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
    add(bar, Id::Back)->setEnabled(false);
    add(bar, Id::Forward)->setEnabled(false);
    add(bar, Id::Stop);

    QMenu* refresh = addSplit(bar, Id::Refresh, {}, 0)->menu();
    CommandBars::setBarIconSize(refresh, kIconSize);
    add(refresh, Id::RefreshInterval);
    add(refresh, Id::VisitAllLinks, {.sep = true});
    add(refresh, Id::VisitFrameLinks);

    // The home page and the search engine as they are now; the window keeps them.
    const QString home = prefer ? prefer->HomeUrl() : QString();
    const QString engine = prefer ? prefer->SearchEngine() : QString();
    add(addSplit(bar, Id::Home, {}, 0, home)->menu(), Id::SetAsHome);

    QMenu* search = addSplit(bar, Id::Search, {}, 0, engine)->menu();
    CommandBars::setBarIconSize(search, kIconSize);
    add(search, Id::ProgramSearch);
    add(search, Id::FindInDocument, {.sep = true});

    QMenu* windows = addSplit(bar, Id::NewWindow, {.sep = true}, Id::NewWindow)->menu();
    CommandBars::setBarIconSize(windows, kIconSize);
    add(windows, Id::NewHomeWindow);
    add(windows, Id::NewBlankWindow);
    add(windows, Id::NewFileWindow);
    add(windows, Id::CloneWindow, {.sep = true});
    add(windows, Id::OpenAllLinks, {.sep = true});
    add(windows, Id::ClosePopups, {.sep = true});
    add(windows, Id::CloseOthers);
    add(windows, Id::CloseAll);

    // Its menu is the drive and system-folder menu, filled by its own builder.
    m_myComputer = addSplit(bar, Id::MyComputer, {.sep = true}, Id::MyComputer);

    QMenu* mail = addSplit(bar, Id::Mail, {.sep = true}, 0)->menu();
    add(mail, Id::MailMenuItem);
    add(mail, Id::SendLink);

    add(bar, Id::Save, {.sep = true});

    QMenu* print = addSplit(bar, Id::Print, {}, 0)->menu();
    add(print, Id::PrintMenuItem);
    add(print, Id::PageSetup);
    add(print, Id::PrintPreview);
}

void BrowserCommandBars::CreateAdressbar()
{
    m_adressbar->addWidget(new QLabel(UIText(610), m_adressbar));
    m_addressBox->setEditable(true);
    // Enter goes to exactly what was typed: an editable box's own completion would put the rest
    // of a remembered address behind the typing, and Enter would take that instead.
    m_addressBox->setCompleter(nullptr);
    m_addressBox->setInsertPolicy(QComboBox::NoInsert);
    // The box holds every address a window may show and its session entry keeps; the line
    // edit's own limit would cut a longer one, and Enter would load the cut address.
    m_addressBox->lineEdit()->setMaxLength(int(CSessionManager::kLongestAddress));
    m_addressBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_addressBox->setMinimumWidth(kAddressBoxMinWidth);
    m_addressBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_adressbar->addWidget(m_addressBox);
    QAction* go = add(m_adressbar, Id::GoTo, {.style = kIcon});
    go->setToolTip(go->text());
    if (QWidget* button = m_adressbar->widgetForAction(go))
        button->setObjectName(QStringLiteral("GoTo"));
}

void BrowserCommandBars::CreateAnimBar()
{
    QMenu* active = addMenuButton(m_anim, Id::ActiveWindowMenu, {.style = kIcon});
    add(active, Id::AddressBarOnOff);
    add(active, Id::ToolbarOnOff);
    add(active, Id::BothOnOff);

    // The Text Size entry shares its id with the Print menu's Page Setup, whose row it is not.
    QMenu* textSize = addMenuButton(
        active, {.id = Id::TextSizeMenu, .icon = 420, .sep = true, .style = kIconAndCaption}, UIText(314));
    for (int id = Id::TextLargest; id <= Id::TextSmallest; ++id)
        add(textSize, id);

    QMenu* zoom = addMenuButton(
        active, CommandEntry(rowOf(Id::ZoomMenu), Id::ZoomMenu, {.sep = true, .style = kIconAndCaption}),
        captionOf(Id::ZoomMenu));
    int zoomId = Id::Zoom100;
    for (const int step : kZoomSteps)
        add(zoom, zoomId++, {}, ZoomCaption(step));

    add(active, Id::PictureList, {.sep = true});
    add(active, Id::DocumentStructure);
    add(active, Id::Source);
    add(active, Id::DisableScriptErrors, {.sep = true});

    QMenu* feeds = addMenuButton(m_anim, Id::NewsFeeds, {.sep = true, .style = kIconAndCaption});
    feeds->menuAction()->setEnabled(false);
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
    // A row of toolbars gives its spare width to the last bar; the address bar is first, so the
    // box asks for that width itself. Its minimum is only what shows an address: when the row
    // is short of room, the toolbar after it folds its last buttons instead of the box.
    const int readable = qMin(kAddressBoxReadableChars * m_addressBox->fontMetrics().averageCharWidth(),
                              m_window->width() / 2);
    m_addressBox->setMinimumWidth(qMax(kAddressBoxMinWidth, readable));

    int others = 0;
    for (const QToolBar* bar : {m_toolbar, m_anim}) {
        if (!bar->isHidden())
            others += bar->sizeHint().width() + kBarSlack;
    }
    const int rest = m_adressbar->sizeHint().width() - m_addressBox->sizeHint().width() + kBarSlack;
    m_addressBox->setPreferredWidth(m_window->width() - others - rest);
}

bool BrowserCommandBars::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((watched == m_window && type == QEvent::Resize) ||
        (watched != m_window && (type == QEvent::Show || type == QEvent::Hide)))
        StretchAddressBox();
    return QObject::eventFilter(watched, event);
}
