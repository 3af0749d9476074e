#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <pugixml.hpp>

// From an id to the first folder or item, in document order, that carries it, so that a
// lookup in an archive of 100,000 entries needs no walk. Ids written the archive's way are
// kept as numbers; any other text of an idinfo is kept as it is.
class ArchiveIdIndex
{
public:
    void Clear();
    // Indexes the element under its idinfo; an id already indexed keeps its first element.
    void Add(const pugi::xml_node& element);
    // Drops the element's entry (before it leaves the document).
    void Forget(const pugi::xml_node& element);
    // The first element indexed under the id text, or none.
    pugi::xml_node Find(QStringView id) const;
    // True when some id was carried by more than one element: a lookup that wants another
    // kind of element than the one indexed must then search the document.
    bool HasDuplicates() const { return m_duplicates; }

private:
    QHash<qint64, pugi::xml_node_struct*> m_numbers;
    QHash<QString, pugi::xml_node_struct*> m_texts;
    bool m_duplicates = false;
};
