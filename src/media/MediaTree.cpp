#include "media/MediaTree.h"

void MediaTree::Clear()
{
    m_nodes.clear();
    m_nodes.push_back(Node());
}

int MediaTree::AddChild(int parent, const QString& text, const QString& tag, int image)
{
    const int id = int(m_nodes.size());
    Node node;
    node.text = text;
    node.tag = tag;
    node.image = image;
    node.parent = parent;
    m_nodes.push_back(std::move(node));
    m_nodes[size_t(parent)].children.push_back(id);
    return id;
}

void MediaTree::ClearChildren(int node)
{
    for (int child : m_nodes[size_t(node)].children) {
        ClearChildren(child);
        m_nodes[size_t(child)].parent = -1;
    }
    m_nodes[size_t(node)].children.clear();
}
