#pragma once

#include "media/page/AllMediaTree.h"
#include "ui/toolpanel/ToolPanelCommandIds.h"

#include <QMap>
#include <QString>

#include <functional>

// The page around the tree: what the tree set, and an action to run at a yield.
class RecordingSite : public AllMediaTreeSite
{
public:
    void SelectAllMediaTab() override {}
    void ShowPicturesTab(bool shown) override { picturesTab = shown; }
    void BuildCategoryTrees(const MediaItemList&, const MediaItemList&, const MediaItemList&) override {}
    void MediaTreeRebuilt() override { ++rebuilds; }
    void SetHasMediaItems(bool has) override { enabled[ToolCommand::MediaSearch] = has; }
    void SetCommandEnabled(int id, bool on) override { enabled[id] = on; }
    void SetWaitPointer(bool) override {}
    void SetStatusbarText(const QString& text) override { status = text; }
    void ShowPlayerMissing() override {}
    void YieldToEvents() override
    {
        ++yields;
        if (atYield) {
            // Once: what the user does while the loop yields.
            auto action = std::move(atYield);
            atYield = nullptr;
            action();
        }
    }

    QMap<int, bool> enabled;
    QString status = QStringLiteral("untouched");
    bool picturesTab = false;
    int rebuilds = 0;
    int yields = 0;
    std::function<void()> atYield;
};
