#pragma once

#include "media/MediaTree.h"
#include "media/page/MediaPageSite.h"

#include <QThread>

#include <functional>

// Makes the chosen nodes added to a tree take longer than the loaders' yield interval, so a
// loader yields after each of them. slow tells by the parent a node is added under.
class SlowInserts : public MediaTree::Observer
{
public:
    SlowInserts(MediaTree& tree, std::function<bool(const MediaTree&, int parent)> slow)
        : m_tree(tree), m_slow(std::move(slow))
    {
        m_tree.SetObserver(this);
    }
    ~SlowInserts() override { m_tree.SetObserver(nullptr); }

    void BeforeInsert(int parent, int) override
    {
        if (m_slow(m_tree, parent))
            QThread::msleep(MediaLoadPacer::kYieldIntervalMs + 2);
    }
    void AfterInsert() override {}
    void BeforeRemoveChildren(int) override {}
    void AfterRemoveChildren() override {}
    void BeforeReorder() override {}
    void AfterReorder() override {}
    void BeforeReset() override {}
    void AfterReset() override {}
    void Changed(int) override {}

private:
    MediaTree& m_tree;
    std::function<bool(const MediaTree&, int parent)> m_slow;
};
