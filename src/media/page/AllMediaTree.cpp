#include "media/page/AllMediaTree.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/Probes.h"
#include "app/ShellHelpers.h"
#include "app/UiText.h"
#include "app/settings/cRegistry.h"
#include "media/MediaNodes.h"
#include "ui/plug/ToolPanelCommandIds.h"

#include <QScopeGuard>
#include <QThread>

namespace {

// The images of the all-media tree: one-based positions in the page's picture list.
enum AllMediaImage
{
    kTopNodeImage = 1,
    kPlaceholderImage = 3,
    kAudioRootImage = 4,
    kVideoRootImage = 5,
    kPlaylistRootImage = 6,
    kPhotoRootImage = 7,
};

const QString kPlaceholderText = QStringLiteral("(...)");

} // namespace

AllMediaTree::AllMediaTree(MediaLibrary& library, AllMediaTreeSite& site, MediaSelection& selection)
    : m_library(library), m_site(site), m_selection(selection), m_items(m_tree, library.PlaylistOpener()),
      m_pacer(site)
{}

bool AllMediaTree::SupportPhotosFor(const QString& versionInfo, std::optional<qint64> supportPhotosValue)
{
    // The number at the start of the first two characters: "12" reads 12, "9." reads 9.
    int version = 0;
    for (QChar c : versionInfo.left(2)) {
        if (!c.isDigit())
            break;
        version = version * 10 + c.digitValue();
    }
    if (version > 10)
        return true;
    if (version == 10)
        return supportPhotosValue.value_or(0) > 0;
    return false;
}

bool AllMediaTree::SupportPhotos() const
{
    bool supported = false;
    AppInit::RunLogged(QStringLiteral("frmTools_SupportPhotos()"), [&] {
        const QString version = m_library.versionInfo();
        std::optional<qint64> value;
        // The preference counts only for version 10; no other version reads it.
        if (version.startsWith(QLatin1String("10"))) {
            cRegistry registry;
            registry.setClassKey(cRegistry::HKEY_CURRENT_USER);
            registry.setSectionKey(QStringLiteral("Software\\Microsoft\\MediaPlayer\\Preferences"));
            registry.setValueKey(QStringLiteral("SupportPhotos"));
            if (registry.KeyExists())
                value = registry.Value().toLongLong();
        }
        supported = SupportPhotosFor(version, value);
    });
    return supported;
}

// ---------------------------------------------------------------- the rebuild

int AllMediaTree::AddRoot(int textId, int kind, int image)
{
    const int root = m_tree.AddChild(m_tree.Children(MediaTree::kRoot).front(), AppInit::UIText(textId),
                                     MediaNodes::KindTag(kind), image);
    m_tree.AddChild(root, kPlaceholderText, MediaNodes::KindTag(mntPlaceholder), kPlaceholderImage);
    return root;
}

void AllMediaTree::LoadMediaTree()
{
    if (!IsLoading())
        Rebuild();
}

void AllMediaTree::Rebuild()
{
    const auto pointerBack = qScopeGuard([this] { m_site.SetWaitPointer(false); });
    AppInit::RunLogged(QStringLiteral("frmTools_LoadMediaTree()"), [this] {
        bPhotoSupport = SupportPhotos();
        if (!AppInit::Platform().bWMP9)
            m_site.ShowPlayerMissing();
        m_site.SelectAllMediaTab();
        const MediaCollection& collection = m_library.mediaCollection;
        const QString mediaType = QStringLiteral("MediaType");
        oVideoList = collection.getByAttribute(mediaType, QStringLiteral("video"));
        oAudioList = collection.getByAttribute(mediaType, QStringLiteral("audio"));
        oPlaylistList = collection.getByAttribute(mediaType, QStringLiteral("playlist"));
        oPhotoList =
            bPhotoSupport ? collection.getByAttribute(mediaType, QStringLiteral("photo")) : MediaItemList();
        m_site.ShowPicturesTab(bPhotoSupport);
        m_site.SetWaitPointer(true);

        // Nothing may act on a node of the tree that goes now.
        ++m_generation;
        m_waitingRoots.clear();
        m_selection.Clear();
        m_site.SetCommandEnabled(ToolCommand::PlayMedia, false);
        m_site.SetCommandEnabled(ToolCommand::ExportPlaylist, false);
        oAudioRoot = oVideoRoot = oPhotoRoot = oPlaylistRoot = -1;
        m_tree.Clear();
        m_site.BuildCategoryTrees(oAudioList, oVideoList, oPhotoList);
        m_items.ResetItems();

        m_tree.AddChild(MediaTree::kRoot, QString(AppInit::UIText(1144)).remove(QLatin1Char('&')),
                        MediaNodes::KindTag(mntLibraryRoot), kTopNodeImage);
        oAudioRoot = AddRoot(1145, mntAudioRoot, kAudioRootImage);
        oVideoRoot = AddRoot(1146, mntVideoRoot, kVideoRootImage);
        if (AppInit::IsWinXPOrLater() && bPhotoSupport)
            oPhotoRoot = AddRoot(1176, mntPhotoRoot, kPhotoRootImage);
        oPlaylistRoot = AddRoot(1147, mntPlaylistRoot, kPlaylistRootImage);
        m_site.SetWaitPointer(false);

        bHasAudioVideo = oVideoList.count() + oAudioList.count() > 0;
        m_site.SetHasMediaItems(bHasAudioVideo);
        m_site.MediaTreeRebuilt();
    });
}

void AllMediaTree::ReloadMediaLibrary()
{
    if (IsLoading() || MediaLoadPacer::ProgramClosing())
        return;
    bMediaReloading = true;
    const auto done = qScopeGuard([this] { bMediaReloading = false; });
    {
        // The files changed since they were read are read again first; the event loop runs
        // meanwhile, and a close waits for the check to end.
        AppInit::BusyGuard busy;
        m_site.SetWaitPointer(true);
        QFuture<MediaScanResult> refresh = m_library.Refresh();
        while (!refresh.isFinished()) {
            m_site.YieldToEvents();
            QThread::msleep(MediaLoadPacer::kYieldIntervalMs / 4);
        }
        m_site.SetWaitPointer(false);
    }
    if (MediaLoadPacer::ProgramClosing())
        return;
    Rebuild();
    for (RootKind kind : {RootKind::Audio, RootKind::Video, RootKind::Photo, RootKind::Playlist}) {
        if (MediaLoadPacer::ProgramClosing())
            return;
        RunRootLoader(kind);
    }
    // Roots opened meanwhile are loaded now.
    m_waitingRoots.clear();
}

bool AllMediaTree::IsUnloaded(int root) const
{
    if (root < 0)
        return true;
    const std::vector<int>& children = m_tree.Children(root);
    return children.empty() || MediaNodes::GetNodeKind(m_tree.Tag(children.front())) == mntPlaceholder;
}

void AllMediaTree::ReloadMediaLibraryIfEmpty()
{
    for (int root : {oAudioRoot, oVideoRoot, oPhotoRoot, oPlaylistRoot}) {
        if (!IsUnloaded(root))
            return;
    }
    ReloadMediaLibrary();
}

// ---------------------------------------------------------------- the root loaders

void AllMediaTree::LoadAudioRoot()
{
    LoadRoot(RootKind::Audio);
}

void AllMediaTree::LoadVideoRoot()
{
    LoadRoot(RootKind::Video);
}

void AllMediaTree::LoadPhotoRoot()
{
    LoadRoot(RootKind::Photo);
}

void AllMediaTree::LoadPlaylistRoot()
{
    LoadRoot(RootKind::Playlist);
}

void AllMediaTree::LoadRoot(RootKind kind)
{
    if (m_loading) {
        if (!m_waitingRoots.contains(kind))
            m_waitingRoots.append(kind);
        return;
    }
    RunRootLoader(kind);
    // Roots opened while it ran load now, in the order they were opened.
    while (!m_waitingRoots.isEmpty() && !MediaLoadPacer::ProgramClosing())
        RunRootLoader(m_waitingRoots.takeFirst());
}

void AllMediaTree::RunRootLoader(RootKind kind)
{
    switch (kind) {
    case RootKind::Audio:
        LoadItems(oAudioRoot, oAudioList, 1145);
        break;
    case RootKind::Video:
        LoadItems(oVideoRoot, oVideoList, 1146);
        break;
    case RootKind::Photo:
        LoadItems(oPhotoRoot, oPhotoList, 1176);
        break;
    case RootKind::Playlist:
        LoadPlaylists();
        break;
    }
}

bool AllMediaTree::ContinueAfterItem(quint64 generation)
{
    if (MediaLoadPacer::ProgramClosing())
        return false;
    m_pacer.YieldIfDue();
    return !MediaLoadPacer::ProgramClosing() && generation == m_generation;
}

void AllMediaTree::ShowRootCount(int root, int captionId, int count)
{
    m_tree.SetText(root, AppInit::UIText(captionId) + QStringLiteral(" (") + QString::number(count) +
                             QLatin1Char(')'));
}

void AllMediaTree::RunRootLoad(int root, const char* tag, const std::function<void(quint64)>& fill)
{
    if (root < 0 || !IsUnloaded(root) || m_tree.Children(root).empty())
        return;
    AppInit::BusyGuard busy;
    m_loading = true;
    const auto done = qScopeGuard([this] {
        m_loading = false;
        m_site.SetWaitPointer(false);
    });
    const quint64 generation = m_generation;
    AppInit::RunLogged(QString::fromLatin1(tag), [&] {
        m_site.SetWaitPointer(true);
        m_tree.ClearChildren(root);
        fill(generation);
    });
}

void AllMediaTree::LoadItems(int root, const MediaItemList& list, int captionId)
{
    const char* tag = captionId == 1145   ? "frmTools.LoadAudioRoot()"
                      : captionId == 1146 ? "frmTools.LoadVideoRoot()"
                                          : "frmTools.LoadPhotoRoot()";
    RunRootLoad(root, tag, [&](quint64 generation) {
        m_pacer.Start();
        // The list is this rebuild's; a rebuild cannot run while the loop yields.
        const int n = list.count();
        for (int i = 0; i < n; ++i) {
            m_items.AddNextItem(list.item(i), root);
            ShowRootCount(root, captionId, i + 1);
            if (!ContinueAfterItem(generation)) {
                if (generation != m_generation)
                    return;
                break;
            }
        }
        m_tree.SortChildren(root);
    });
}

void AllMediaTree::LoadPlaylists()
{
    const int root = oPlaylistRoot;
    RunRootLoad(root, "frmTools.LoadPlaylistRoot()", [&](quint64 generation) {
        m_pacer.Start();
        // First pass: a playlist that cannot be opened or lists nothing is not shown.
        for (int i = 0; i < oPlaylistList.count();) {
            if (!m_library.ListsEntries(oPlaylistList.item(i).sourceURL))
                oPlaylistList.removeItem(i);
            else
                ++i;
            if (!ContinueAfterItem(generation))
                return;
        }
        // A damaged one would vanish without a word: the user hears of each once, by its path.
        if (const QList<MediaLibrary::DamagedPlaylist> damaged = m_library.TakeDamagedPlaylists();
            !damaged.isEmpty()) {
            for (const MediaLibrary::DamagedPlaylist& playlist : damaged)
                AppInit::LogError("The playlist " + AppInit::StoreFileName(playlist.path) + ' ' +
                                      playlist.Clause(),
                                  0, QStringLiteral("frmTools.LoadPlaylistRoot()"));
            m_site.TellDamagedPlaylists(damaged);
        }
        int shown = 0;
        const int n = oPlaylistList.count();
        // Playlists that list each other expand for long: the event loop runs between entries.
        const auto pace = [&] { return ContinueAfterItem(generation); };
        for (int j = 0; j < n; ++j) {
            const MediaLibraryItem& playlist = oPlaylistList.item(j);
            if (playlist.getItemInfo(QStringLiteral("SyncOnly")) != QLatin1String("True")) {
                m_items.AddNextItem(playlist, root, pace);
                ShowRootCount(root, 1147, ++shown);
            }
            if (!ContinueAfterItem(generation)) {
                if (generation != m_generation)
                    return;
                break;
            }
        }
        m_tree.SortChildren(root);
    });
}

// ---------------------------------------------------------------- the tree's events

void AllMediaTree::TreeView4_Expand(int node)
{
    switch (MediaNodes::GetNodeKind(m_tree.Tag(node))) {
    case mntAudioRoot:
        LoadAudioRoot();
        break;
    case mntVideoRoot:
        LoadVideoRoot();
        break;
    case mntPhotoRoot:
        LoadPhotoRoot();
        break;
    case mntPlaylistRoot:
        LoadPlaylistRoot();
        break;
    default:
        break;
    }
}

QString AllMediaTree::UrlOfItem(int node) const
{
    const int index = MediaNodes::GetNodeIndex(m_tree.Tag(node));
    return index >= 0 && index < m_items.sItemUrls.size() ? m_items.sItemUrls.at(index) : QString();
}

void AllMediaTree::SetSelection(const QString& path, const QString& fileType)
{
    m_selection.sMediaPath = path;
    m_selection.sMediaFileType = fileType;
    m_site.SetStatusbarText(path);
}

void AllMediaTree::TreeView4_NodeClick(int node)
{
    AppInit::RunLogged(QStringLiteral("TreeView4_NodeClick()"), [&] {
        m_site.SetCommandEnabled(ToolCommand::ExportPlaylist, false);
        const int kind = MediaNodes::GetNodeKind(m_tree.Tag(node));
        if (MediaNodes::IsItemKind(kind)) {
            SetSelection(UrlOfItem(node),
                         m_items.FileTypeOfLine(node, MediaLibraryTree::FileTypeLineOf(kind)));
            m_site.SetCommandEnabled(ToolCommand::PlayMedia, true);
        } else if (kind == mntAttributeLine) {
            const int item = m_tree.Parent(node);
            if (item > MediaTree::kRoot && MediaNodes::IsItemKind(MediaNodes::GetNodeKind(m_tree.Tag(item))))
                SetSelection(UrlOfItem(item), m_items.GetItemFileType(item));
        } else {
            m_selection.sMediaPath.clear();
            m_site.SetCommandEnabled(ToolCommand::PlayMedia, false);
            m_site.SetStatusbarText(QString());
        }
    });
}
