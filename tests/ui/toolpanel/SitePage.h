#pragma once

#include "ui/plug/SearchSplitPane.h"
#include "ui/plug/ToolPage.h"

#include <QStandardItemModel>
#include <QTreeView>

// A page standing in for a subsystem's: it keeps what its site hands it, and a page with a
// search (the bookmark and the media page) places a tree named "TreeView1" under it.
class SitePage : public ToolPage
{
public:
    explicit SitePage(const ToolPageSite& site) : site(site) {}
    void Load() override
    {
        if (!site.searchPane)
            return;
        m_tree = new QTreeView;
        m_tree->setObjectName("TreeView1");
        m_tree->setModel(&m_model);
        site.searchPane->PlaceTree(m_tree);
    }
    void Show() override {}
    QList<QTreeView*> Trees() const override
    {
        return m_tree ? QList<QTreeView*>{m_tree} : QList<QTreeView*>{};
    }

    ToolPageSite site;

private:
    QStandardItemModel m_model;
    QTreeView* m_tree = nullptr;
};

class SitePages : public ToolPageMaker
{
public:
    std::unique_ptr<ToolPage> MakePage(const ToolPageSite& site) override
    {
        return std::make_unique<SitePage>(site);
    }
};
