#include "ui/mainwindow/QuickUrlMenu.h"

#include "app/AppState.h"
#include "app/UiText.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/ArchiveXml.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/dialogs/frmQuickUrlFolder.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MenuBarRow.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>
#include <QTreeWidget>

#include <cstring>

namespace {

constexpr int kChooserIcon = 416;
constexpr int kKindIcons[] = {413, 414, 415}; // feed, page, media

bool Flag(const pugi::xml_node& link, const char* name)
{
    return std::strcmp(link.attribute(name).value(), "1") == 0;
}

} // namespace

QuickUrlMenu::QuickUrlMenu(MDIForm1& form) : m_form(form) {}

QuickUrlMenu::~QuickUrlMenu() = default;

QString QuickUrlMenu::EntryCaption(const QString& title)
{
    return title.trimmed().replace(u'&', QLatin1String("&&"));
}

QMenu* QuickUrlMenu::Popup() const
{
    if (!m_form.MainBars || !m_form.MainBars->MenuBar)
        return nullptr;
    QAction* button = CommandBars::FindControlIn(m_form.MainBars->MenuBar, MainCommand::BookmarkTool, false);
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
    CommandBars* bars = m_form.MDICommandBars();
    PreferExt* ext = m_form.preferExt();
    if (!popup || !bars)
        return;
    CommandBars::setBarId(popup, MainCommand::BookmarkTool);
    // The entries go later: the chooser's own click may be what leads here.
    for (QAction* entry : popup->actions()) {
        popup->removeAction(entry);
        entry->deleteLater();
    }
    CommandBars::setBarIconSize(popup, 16);
    m_items.clear();
    const auto addChooser = [&] {
        QAction* chooser = bars->addControl(popup, MainCommand::QuickFolderChooser,
                                            QString(AppInit::UIText(328)).remove(u'&'));
        bars->setIconId(chooser, kChooserIcon);
    };
    addChooser();

    if (!ext || ext->QuickUrlFolder().isEmpty() || !LoadArchive())
        return;
    const auto found = m_archive->FollowMark(CBookmarkArchiv::FolderMark::Quick, ext->QuickUrlFolder());
    if (found.settingRepaired) {
        ext->setQuickUrlFolder(found.setting);
        ext->SavePrefExt();
    }
    if (!found.folder)
        return;
    m_items = ReadQuickFolderItems(found.folder, m_form.services().media());
    for (int i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items.at(i);
        QAction* entry =
            bars->addControl(popup, MainCommand::QuickFolderChooser + i + 1, EntryCaption(item.title));
        CommandBars::setBeginGroup(entry, true);
        bars->setIconId(entry, kKindIcons[item.kind]);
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
    const Item item = m_items.at(n - 1);
    MediaWindows& media = m_form.services().media();
    switch (item.kind) {
    case Feed:
        m_form.OpenXmlFeedBkm(item.url.trimmed());
        break;
    case Media:
        // Media playing elsewhere is paused, not stopped.
        media.PauseMediaPlaying(false);
        media.OpenWMPWindowWithOptions(item.url.trimmed(), false, true);
        break;
    default:
        m_form.VisitUrl(item.url, item.adressbar, item.toolbar);
        break;
    }
}

void QuickUrlMenu::SelectQuickUrlFolder()
{
    PreferExt* ext = m_form.preferExt();
    if (!ext)
        return;
    frmQuickUrlFolder dialog(&m_form, *ext);
    dialog.frmMyParent = &m_form;
    dialog.setWindowTitle(QString(AppInit::UIText(328)).remove(u'&'));
    dialog.Check6->setText(AppInit::UIText(741));
    if (!ext->QuickUrlFolder().isEmpty())
        dialog.ListView1->setHeaderLabel(QString(AppInit::UIText(741)).remove(u':'));
    AppInit::LockExternalInput(true);
    dialog.exec();
    AppInit::LockExternalInput(false);
}

void QuickUrlMenu::Update(const QString& sKey, CBookmarkArchiv* oArc)
{
    PreferExt* ext = m_form.preferExt();
    if (!ext)
        return;
    if (sKey.isEmpty() || !oArc) {
        ext->setQuickUrlFolder(sKey);
        ext->SavePrefExt();
        return;
    }
    oArc->SetAsQuickFolder(oArc->GetXmlFolderNode(sKey));
    ext->setQuickUrlFolder(sKey);
    ext->SavePrefExt();
    AddQuickUrlSplitMenu();
}
