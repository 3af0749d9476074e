#pragma once

#include <QString>
#include <QStringList>

// The search-term history: every text searched for, in the order first searched, kept in
// SYS/SHistIt.vtp (one term a line, CR LF; an empty line is an empty term). The file is in
// Windows-1252 while that holds every term, else UTF-8 behind a byte-order mark.
class CSearchHistItems
{
public:
    // The most characters a term can have: what the search boxes take.
    static constexpr qsizetype kLongestTerm = 32767;

    // The history of the file at the path; nothing is read before LoadItems.
    explicit CSearchHistItems(const QString& path);

    const QStringList& SearchHistory() const { return m_items; }

    // Appends the file's lines as they are (blanks and empty lines kept); a missing file adds
    // nothing, and a file cut short is the shorter list it holds. A file holding what no typed
    // term can hold (a control character other than a tab, invalid UTF-8 behind the byte-order
    // mark, a line longer than kLongestTerm, a folder in its place) is kept aside
    // (AppInit::KeepDamagedFile) and the list starts empty; one that cannot be read, or could not
    // be moved aside (a link to it too), and a link whose file is out of reach
    // (AppInit::LinkOutOfReach) are left as they are and never written over in this run.
    // DamageNotice says so, and the error log once in the same words.
    void LoadItems();
    // What the last LoadItems must tell the user about the file, once; empty when it read well or
    // was missing.
    QString DamageNotice() const { return m_damageNotice; }
    // Writes the file anew from the list (AtomicSave); a failed write leaves the old file whole. A control
    // character of a pasted term is written as a blank, so the file never holds one.
    void SaveItems() const;
    // Empties the list and the file at once.
    void ClearItems();

    // A searched text: it takes the place of the term exactly equal to it (case counts), or goes
    // at the end, so the list stays unique and in the order of first use.
    void AddToSearchHistory(const QString& text);

private:
    // Reads the file into the list; what the user must be told of it, empty when it read well or
    // was missing.
    QString ReadFile();

    QString m_path;
    QStringList m_items;
    QString m_damageNotice;
    // The file could not be read or moved aside: it is the user's, never written over.
    bool m_leaveFile = false;
};
