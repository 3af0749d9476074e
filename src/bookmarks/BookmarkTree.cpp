#include "bookmarks/BookmarkTree.h"

#include "bookmarks/CBookmarkArchiv.h"

BookmarkTree::BookmarkTree(const QString& rootText, QObject* parent)
    : QObject(parent), m_model(rootText), m_selection(&m_model)
{}

void BookmarkTree::Reset(const CBookmarkArchiv& archive)
{
    m_archive = &archive;
    m_model.Reset(archive.oDOMDoc().document_element());
}

QModelIndex BookmarkTree::Nodes(const QString& key) const
{
    if (!m_archive || !key.startsWith(u'k'))
        return {};
    return m_model.IndexOf(m_archive->FindTreeElement(QStringView(key).mid(1)));
}

void BookmarkTree::Select(const QModelIndex& node)
{
    m_selection.setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
}

void BookmarkTree::Expand(const QModelIndex& node, bool expanded)
{
    if (!node.isValid())
        return;
    m_model.SetExpanded(node, expanded);
    if (expanded)
        Q_EMIT expandRequested(node);
    else
        Q_EMIT collapseRequested(node);
}

void BookmarkTree::EnsureVisible(const QModelIndex& node)
{
    for (QModelIndex above = node.parent(); above.isValid(); above = above.parent()) {
        if (!m_model.IsExpanded(above))
            Expand(above);
    }
    Q_EMIT scrollToRequested(node);
}

QModelIndex BookmarkTree::AddNode(const pugi::xml_node& element)
{
    m_model.ElementInserted(element);
    return m_model.IndexOf(element);
}
