#pragma once

#include "media/page/AllMediaTree.h"
#include "ui/plug/ToolPanelCommandIds.h"

#include <QMap>
#include <QString>

#include <functional>

// What the page's trees set through the page (commands, status text, wait pointer), and an
// action run once at the next yield: what the user does while a loop lets the event loop run.
struct PageSiteRecord
{
    void Yield()
    {
        ++yields;
        if (atYield) {
            auto action = std::move(atYield);
            atYield = nullptr;
            action();
        }
    }

    QMap<int, bool> enabled;
    QString status = QStringLiteral("untouched");
    bool waiting = false;
    int yields = 0;
    std::function<void()> atYield;
};

// The page around the all-media tree.
class RecordingSite : public AllMediaTreeSite, public PageSiteRecord
{
public:
    void SelectAllMediaTab() override {}
    void ShowPicturesTab(bool shown) override { picturesTab = shown; }
    void BuildCategoryTrees(const MediaItemList&, const MediaItemList&, const MediaItemList&) override {}
    void MediaTreeRebuilt() override { ++rebuilds; }
    void SetHasMediaItems(bool has) override { enabled[ToolCommand::MediaSearch] = has; }
    void SetCommandEnabled(int id, bool on) override { enabled[id] = on; }
    void SetWaitPointer(bool wait) override { waiting = wait; }
    void SetStatusbarText(const QString& text) override { status = text; }
    void ShowPlayerMissing() override {}
    void TellDamagedPlaylists(const QList<MediaLibrary::DamagedPlaylist>& playlists) override
    {
        damagedPlaylistsTold.append(playlists);
    }
    void YieldToEvents() override { Yield(); }

    bool picturesTab = false;
    // Every damaged playlist told, in the order told.
    QList<MediaLibrary::DamagedPlaylist> damagedPlaylistsTold;
    int rebuilds = 0;
};
