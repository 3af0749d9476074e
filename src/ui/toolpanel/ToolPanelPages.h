#pragma once

#include "ui/plug/ToolPage.h"

#include <QList>
#include <array>
#include <memory>

// The makers of the tool panel's pages, one per tab index (0 bookmarks, 1 layouts, 2 history,
// 3 web search, 4 link library, 5 media library). The program's wiring installs the maker of
// each subsystem's page; a tab without one gets an empty page, so every tab works before its
// subsystem is built.
class ToolPanelPages
{
public:
    static constexpr int kTabCount = 6;

    // Installs the maker of a tab's page; the maker outlives this set.
    void Install(int tab, ToolPageMaker& maker);
    // The page of a tab, made by its maker, or an empty page.
    std::unique_ptr<ToolPage> MakePage(int tab, const ToolPageSite& site) const;
    // The tabs that still get an empty page.
    QList<int> TabsWithoutMaker() const;

private:
    std::array<ToolPageMaker*, kTabCount> m_makers{};
};
