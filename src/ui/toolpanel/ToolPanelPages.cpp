/*
 * Keeps a borrowed maker pointer per tab and lets it build the page on demand, with an empty page
 * as the fallback.
 */
#include "ui/toolpanel/ToolPanelPages.h"

void ToolPanelPages::Install(int tab, ToolPageMaker& maker)
{
    // A second call for a tab replaces its maker; an index outside the range is ignored.
    if (tab >= 0 && tab < kTabCount)
        m_makers[tab] = &maker;
}

std::unique_ptr<ToolPage> ToolPanelPages::MakePage(int tab, const ToolPageSite& site) const
{
    if (tab >= 0 && tab < kTabCount && m_makers[tab]) {
        // A maker may return null; the tab then falls through to the empty page, so the result is
        // not null.
        if (std::unique_ptr<ToolPage> page = m_makers[tab]->MakePage(site))
            return page;
    }
    return std::make_unique<EmptyToolPage>();
}

QList<int> ToolPanelPages::TabsWithoutMaker() const
{
    QList<int> tabs;
    for (int tab = 0; tab < kTabCount; ++tab) {
        if (!m_makers[tab])
            tabs << tab;
    }
    return tabs;
}
