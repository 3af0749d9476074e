/*
 * Fills the bookmark button's popup from the quick folder of the bookmark archive and opens the
 * entry the user picks. AddQuickUrlSplitMenu empties the popup, adds the chooser, brings the kept
 * archive up to date and turns the folder into m_items, whose order also gives the entries their
 * command ids. OpenQuickUrlItem later looks a number up in that same list, so popup and list must
 * be rebuilt together. SelectQuickUrlFolder runs the folder dialog; its answer reaches Update,
 * which stores the folder id and starts the rebuild.
 */
#include "ui/mainwindow/QuickUrlMenu.h"

#include "app/AppState.h"
#include "app/UiText.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/ArchiveXml.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/dialogs/frmQuickUrlFolder.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MenuBarRow.h"
#include "platform/ui/ModalDialog.h"
#include "ui/mainwindow/BrowserMaker.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/WindowCommands.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>
#include <QTreeWidget>

#include <cstring>

namespace {

constexpr int kChooserIcon = 416;
// Indexed by Item::kind, so the order must follow the Kind enum: Page is 1 and gets 414.
constexpr int kKindIcons[] = {413, 414, 415}; // feed, page, media

// Only the exact text "1" counts as set; a missing attribute reads as an empty string and gives
// false.
bool Flag(const pugi::xml_node& link, const char* name)
{
    return std::strcmp(link.attribute(name).value(), "1") == 0;
}

} // namespace

QuickUrlMenu::QuickUrlMenu(QWidget& window, CommandBars& bars, const MainCommandBars& mainBars,
                           BrowserMaker& maker, WindowCommands& commands, const Services& services,
                           PreferExt* preferExt)
    : m_window(window), m_bars(bars), m_mainBars(mainBars), m_maker(maker), m_commands(commands),
      m_services(services), m_preferExt(preferExt)
{}

QuickUrlMenu::~QuickUrlMenu() = default;

QString QuickUrlMenu::EntryCaption(const QString& title)
{
    // Qt takes a single "&" in a menu text as the mark of a shortcut letter, so it is doubled: "
    // R&D " becomes "R&&D".
    return title.trimmed().replace(u'&', QLatin1String("&&"));
}

QMenu* QuickUrlMenu::Popup() const
{
    QAction* button = CommandBars::FindControlIn(m_mainBars.MenuBar, MainCommand::BookmarkTool, false);
    return button ? button->menu() : nullptr;
}

bool QuickUrlMenu::LoadArchive()
{
    const QString file = AppInit::State().sBookmarkFile;
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists()) {
        m_loaded = false;
        return false;
    }
    if (!m_archive)
        m_archive = std::make_unique<CBookmarkArchiv>();
    // The parsed tree is kept only while path, size and time all match and no other archive has
    // saved the file. After a failed load m_loaded is false, so the next call parses again.
    const bool unchanged = m_loaded && m_archive->sBookmFileName() == file && info.size() == m_loadedSize &&
                           info.lastModified() == m_loadedTime && !m_archive->ChangedElsewhere();
    if (unchanged)
        return true;
    m_archive->SetBookmFileName(file);
    m_loaded = m_archive->Load();
    m_loadedSize = info.size();
    m_loadedTime = info.lastModified();
    return m_loaded;
}

void QuickUrlMenu::AddQuickUrlSplitMenu()
{
    QMenu* popup = Popup();
    if (!popup)
        return;
    CommandBars::setBarId(popup, MainCommand::BookmarkTool);
    // The entries go later: the chooser's own click may be what leads here.
    for (QAction* entry : popup->actions()) {
        popup->removeAction(entry);
        entry->deleteLater();
    }
    CommandBars::setBarIconSize(popup, 16);
    // Emptied before the early returns below, so without a folder or archive no number can open an
    // entry of the former popup.
    m_items.clear();
    const auto addChooser = [&] {
        QAction* chooser = m_bars.addControl(popup, MainCommand::QuickFolderChooser,
                                             QString(AppInit::UIText(328)).remove(u'&'));
        m_bars.setIconId(chooser, kChooserIcon);
    };
    addChooser();

    if (!m_preferExt || m_preferExt->QuickUrlFolder().isEmpty() || !LoadArchive())
        return;
    const auto found =
        m_archive->FollowMark(CBookmarkArchiv::FolderMark::Quick, m_preferExt->QuickUrlFolder());
    // A changed folder id is stored before the folder itself is tested, so the next rebuild starts
    // from the repaired id.
    if (found.settingRepaired) {
        m_preferExt->setQuickUrlFolder(found.setting);
        m_preferExt->SavePrefExt();
    }
    if (!found.folder)
        return;
    m_items = ReadQuickFolderItems(found.folder, m_services.media());
    for (int i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items.at(i);
        // The first entry (i = 0) gets the chooser's id + 1, which matches the numbering from 1
        // that OpenQuickUrlItem expects.
        QAction* entry =
            m_bars.addControl(popup, MainCommand::QuickFolderChooser + i + 1, EntryCaption(item.title));
        CommandBars::setBeginGroup(entry, true);
        m_bars.setIconId(entry, kKindIcons[item.kind]);
    }
}

QList<QuickUrlMenu::Item> QuickUrlMenu::ReadQuickFolderItems(const pugi::xml_node& folder,
                                                             const MediaWindows& media)
{
    QList<Item> items;
    for (pugi::xml_node element = folder.child("item"); element && items.size() < kMaxEntries;
         element = element.next_sibling("item")) {
        const pugi::xml_node link = element.child("link");
        Item item;
        item.title = ArchiveXml::ChildText(element, "title");
        item.url = ArchiveXml::Utf8(link.text().get());
        item.toolbar = Flag(link, "toolbar");
        item.adressbar = Flag(link, "adressbar");
        // The feed type is tested first, so a feed whose address also looks like media stays a
        // feed. What matches neither test keeps the default, Page.
        if (std::strcmp(link.attribute("type").value(), ArchiveXml::kFeedType) == 0)
            item.kind = Feed;
        else if (media.IsWMPUrl(item.url.trimmed()))
            item.kind = Media;
        items << item;
    }
    return items;
}

void QuickUrlMenu::OpenQuickUrlItem(int n)
{
    if (n < 1 || n > m_items.size())
        return;
    // A copy, so the address stays valid even if m_items is rebuilt while the entry opens.
    const Item item = m_items.at(n - 1);
    MediaWindows& media = m_services.media();
    switch (item.kind) {
    case Feed:
        m_commands.OpenXmlFeedBkm(item.url.trimmed());
        break;
    case Media:
        // Media playing elsewhere is paused, not stopped.
        media.PauseMediaPlaying(false);
        media.OpenWMPWindowWithOptions(item.url.trimmed(), false, true);
        break;
    default:
        m_maker.VisitUrl(item.url, item.adressbar, item.toolbar);
        break;
    }
}

void QuickUrlMenu::SelectQuickUrlFolder()
{
    if (!m_preferExt)
        return;
    frmQuickUrlFolder dialog(&m_window, *m_preferExt);
    dialog.frmMyParent = this;
    dialog.setWindowTitle(QString(AppInit::UIText(328)).remove(u'&'));
    dialog.Check6->setText(AppInit::UIText(741));
    if (!m_preferExt->QuickUrlFolder().isEmpty())
        dialog.ListView1->setHeaderLabel(QString(AppInit::UIText(741)).remove(u':'));
    AppInit::LockExternalInput(true);
    ModalDialog::RunModal(dialog);
    AppInit::LockExternalInput(false);
}

void QuickUrlMenu::Update(const QString& sKey, const QString& /*sFolder*/, CBookmarkArchiv* oArc)
{
    if (!m_preferExt)
        return;
    // Without a key or an archive there is no folder to mark: the key is stored as it came and the
    // popup keeps its entries until the next rebuild.
    if (sKey.isEmpty() || !oArc) {
        m_preferExt->setQuickUrlFolder(sKey);
        m_preferExt->SavePrefExt();
        return;
    }
    oArc->SetAsQuickFolder(oArc->GetXmlFolderNode(sKey));
    // Must be set before AddQuickUrlSplitMenu, which reads the folder id back from these settings.
    m_preferExt->setQuickUrlFolder(sKey);
    m_preferExt->SavePrefExt();
    AddQuickUrlSplitMenu();
}
