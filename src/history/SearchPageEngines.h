#pragma once

#include "history/SearchEngineDocument.h"

#include <QList>
#include <QString>
#include <QStringList>

// The engines of the tool panel's search page, kept apart from the search bar's: the H1 headers
// of the search-engine file alone, numbered among themselves, engine n searching with the
// document's form n-1. The page lists them whole or narrowed to one group.
class SearchPageEngines
{
public:
    // Reads the engines of the loaded engine file; without a document (none read yet) the
    // engines stay as they were. A file without forms or H1 headers gives none.
    void Read(const SearchEngineDocument* document);
    void Clear() { m_engines.clear(); }

    int Count() const { return static_cast<int>(m_engines.size()); }
    const QList<SearchEngRec>& Engines() const { return m_engines; }
    // The engines of a group, compared exactly (letter case counts); every engine for "".
    QList<SearchEngRec> OfGroup(const QString& group) const;
    // The distinct group names that are not empty, in ascending character-code order.
    QStringList Groups() const;

private:
    QList<SearchEngRec> m_engines;
};
