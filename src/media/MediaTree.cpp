/*
 * Keeps the tree in one vector where a node's index is its id; a node holds its children's ids in
 * display order, its parent and its row. Inserting and sorting end in renumber, which keeps the
 * rows equal to the places in the parent's list. An observer, if set, is told before and after a
 * structural change, and once after a new text or image.
 */
#include "media/MediaTree.h"

#include <algorithm>

namespace {

bool mediaTreeTextBefore(const QString& left, const QString& right)
{
    return QString::compare(left, right, Qt::CaseInsensitive) < 0;
}

} // namespace

void MediaTree::Clear()
{
    if (m_observer)
        m_observer->BeforeReset();
    m_nodes.clear();
    // The new first node takes id 0; ids handed out earlier must not be used after this.
    m_nodes.push_back(Node());
    ++m_build;
    if (m_observer)
        m_observer->AfterReset();
}

int MediaTree::AddChild(int parent, const QString& text, const QString& tag, int image)
{
    const int id = int(m_nodes.size());
    std::vector<int>& siblings = m_nodes[size_t(parent)].children;
    size_t row = siblings.size();
    if (m_nodes[size_t(parent)].sorted) {
        // Needs siblings already in order. Equal texts go after those present: "b" added to "A",
        // "B", "c" gets row 2.
        row = size_t(std::upper_bound(siblings.begin(), siblings.end(), text,
                                      [this](const QString& value, int sibling) {
                                          return mediaTreeTextBefore(value, m_nodes[size_t(sibling)].text);
                                      }) -
                     siblings.begin());
    }
    if (m_observer)
        m_observer->BeforeInsert(parent, int(row));
    Node node;
    node.text = text;
    node.tag = tag;
    node.image = image;
    node.parent = parent;
    m_nodes.push_back(std::move(node));
    // The parent's vector is reached again: the push may have moved every node.
    std::vector<int>& children = m_nodes[size_t(parent)].children;
    children.insert(children.begin() + qsizetype(row), id);
    // Rows before the insertion point have not moved.
    renumber(parent, row);
    if (m_observer)
        m_observer->AfterInsert();
    return id;
}

void MediaTree::ClearChildren(int node)
{
    if (m_nodes[size_t(node)].children.empty())
        return;
    if (m_observer)
        m_observer->BeforeRemoveChildren(node);
    detachChildren(node);
    if (m_observer)
        m_observer->AfterRemoveChildren();
}

void MediaTree::detachChildren(int node)
{
    for (int child : m_nodes[size_t(node)].children) {
        // Detached nodes stay in m_nodes with parent -1, since erasing them would shift the ids of
        // others.
        detachChildren(child);
        m_nodes[size_t(child)].parent = -1;
    }
    m_nodes[size_t(node)].children.clear();
}

void MediaTree::SortChildren(int node)
{
    if (m_observer)
        m_observer->BeforeReorder();
    std::vector<int>& children = m_nodes[size_t(node)].children;
    // Stable, so texts differing only in case keep their relative order.
    std::stable_sort(children.begin(), children.end(), [this](int left, int right) {
        return mediaTreeTextBefore(m_nodes[size_t(left)].text, m_nodes[size_t(right)].text);
    });
    renumber(node, 0);
    if (m_observer)
        m_observer->AfterReorder();
}

void MediaTree::SetSorted(int node, bool sorted)
{
    // Also steers later AddChild calls; clearing it leaves the present order as it is.
    m_nodes[size_t(node)].sorted = sorted;
    // A level of one child is in order already: the views are told of no reorder then (a
    // category's loader makes thousands of new sorted nodes).
    if (sorted && m_nodes[size_t(node)].children.size() > 1)
        SortChildren(node);
}

void MediaTree::SetText(int node, const QString& text)
{
    m_nodes[size_t(node)].text = text;
    if (m_observer)
        m_observer->Changed(node);
}

void MediaTree::SetImage(int node, int image)
{
    m_nodes[size_t(node)].image = image;
    if (m_observer)
        m_observer->Changed(node);
}

void MediaTree::renumber(int node, size_t from)
{
    const std::vector<int>& children = m_nodes[size_t(node)].children;
    for (size_t row = from; row < children.size(); ++row)
        m_nodes[size_t(children[row])].row = int(row);
}
