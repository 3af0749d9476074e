#pragma once

#include <QString>
#include <QStringList>

// The search-term history: every text searched for, in the order first searched, kept in
// SYS/SHistIt.vtp (one term a line, CR LF; an empty line is an empty term). The file is in
// Windows-1252 while that holds every term, else UTF-8 behind a byte-order mark.
class CSearchHistItems
{
public:
    // The history of the file at the path; nothing is read before LoadItems.
    explicit CSearchHistItems(const QString& path);

    const QStringList& SearchHistory() const { return m_items; }

    // Appends the file's lines as they are (blanks and empty lines kept); a missing or unreadable
    // file adds nothing.
    void LoadItems();
    // Writes the file anew from the list; a failed write leaves the old file whole.
    void SaveItems() const;
    // Empties the list and the file at once.
    void ClearItems();

    // A searched text: it takes the place of the term exactly equal to it (case counts), or goes
    // at the end, so the list stays unique and in the order of first use.
    void AddToSearchHistory(const QString& text);

private:
    QString m_path;
    QStringList m_items;
};
