/*
 * Keeps its own list of the H1 engines of the last document read and answers group queries from
 * it, so the document need not outlive Read.
 */
#include "history/SearchPageEngines.h"

#include "app/UniqSortStrCollection.h"

void SearchPageEngines::Read(const SearchEngineDocument* document)
{
    if (document)
        m_engines = document->H1Engines();
}

QList<SearchEngRec> SearchPageEngines::OfGroup(const QString& group) const
{
    if (group.isEmpty())
        return m_engines;
    QList<SearchEngRec> engines;
    for (const SearchEngRec& engine : m_engines) {
        // A match keeps its number from the whole list, so it still leads to the right form after
        // narrowing.
        if (engine.Group == group)
            engines.append(engine);
    }
    return engines;
}

QStringList SearchPageEngines::Groups() const
{
    UniqSortStrCollection groups;
    for (const SearchEngRec& engine : m_engines)
        groups.Add(engine.Group);
    return groups.SortedStrCollection();
}
