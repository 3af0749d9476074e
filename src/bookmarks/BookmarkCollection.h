#pragma once

#include "bookmarks/Bookmark.h"

#include <QList>
#include <QString>

// Bookmarks in order under keys ("k1", "k2", ...: the letter k and the 1-based position at
// hand-over). Removing entries keeps the keys of the others, so a list thinned out by the
// URL checklist still names its entries as they were handed over.
class BookmarkCollection
{
public:
    // Appends under "k" and the new count.
    void Append(const Bookmark& bookmark);
    void Add(const QString& key, const Bookmark& bookmark);
    // False when no entry has the key.
    bool Remove(const QString& key);
    void Clear() { m_entries.clear(); }

    int Count() const { return static_cast<int>(m_entries.size()); }
    bool Contains(const QString& key) const;
    // By 1-based position.
    const Bookmark& Item(int position) const { return m_entries.at(position - 1).second; }
    const QString& Key(int position) const { return m_entries.at(position - 1).first; }
    QStringList Keys() const;

    static QString KeyOf(int position) { return QStringLiteral("k") + QString::number(position); }

private:
    QList<std::pair<QString, Bookmark>> m_entries;
};
