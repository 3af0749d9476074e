#include "bookmarks/BookmarkCollection.h"

#include <algorithm>

void BookmarkCollection::Append(const Bookmark& bookmark)
{
    Add(KeyOf(Count() + 1), bookmark);
}

void BookmarkCollection::Add(const QString& key, const Bookmark& bookmark)
{
    m_entries.append({key, bookmark});
}

bool BookmarkCollection::Remove(const QString& key)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&key](const auto& entry) { return entry.first == key; });
    if (found == m_entries.end())
        return false;
    m_entries.erase(found);
    return true;
}

bool BookmarkCollection::Contains(const QString& key) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [&key](const auto& entry) { return entry.first == key; });
}

QStringList BookmarkCollection::Keys() const
{
    QStringList keys;
    for (const auto& entry : m_entries)
        keys.append(entry.first);
    return keys;
}
