#pragma once

#include <QString>
#include <QStringList>

// A set of unique, non-empty texts with a companion value each, kept both in the order they
// arrived and in ascending character-code order (capitals before small letters).
//
// Matching is exact: the sorted list follows character codes with letter case, and a search
// by bisection over that order can only be consistent with a comparison that agrees with it.
// A text that differs from a stored one only in letter case is therefore a new entry.
class UniqSortStrCollection
{
public:
    // False, and no change, for the empty text or a text already held.
    bool Add(const QString& text, const QString& companion = QString());

    // Whether the text is held, matched exactly (see above).
    bool FindString(const QString& text) const;

    int Count() const { return static_cast<int>(m_strCollection.size()); }

    // The lists, read by position from 0. Callers only read them.
    const QStringList& StrCollection() const { return m_strCollection; }
    const QStringList& SortedStrCollection() const { return m_sorted; }
    const QStringList& SortedStrCollection2() const { return m_companions; }

private:
    struct Position
    {
        bool found;
        qsizetype index; // the match, or the neighbour beside which the text belongs
    };
    Position FindPos(const QString& text) const;

    QStringList m_sorted;
    QStringList m_companions;
    QStringList m_strCollection;
};

// Orders two texts by Unicode code point, the order of the sorted list.
int CompareCodePoints(QStringView a, QStringView b);
