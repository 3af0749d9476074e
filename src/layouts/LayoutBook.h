#pragma once

#include "layouts/LayoutItem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The layout archive: the named layouts in the index file WLBook.vtp of its folder (the data
// folder's WLT), each layout's windows in a window file of its own (LayoutItem).
//
// Every file is replaced at once when written, never deleted first, so a crash leaves the old
// file or the new one; a layout's window file is written before the index lists it and deleted
// only after the index no longer lists it. An index
// that could not be read whole is never written over from the part that was read, and a window
// file the index does not list is never written over: the archive is then read-only, nothing is
// written, added to its files or deleted through it, until Repair (when it can help).
class LayoutBook
{
public:
    // What the last LoadAllLayouts found of the index.
    enum class IndexState
    {
        Whole,
        // It exists but cannot be read (its permissions, a failing disk): left as it is.
        Unreadable,
        // Its size is no whole number of records, it holds a record no save writes (left out: a
        // layout number that is not positive or repeats an earlier record's, a record number that
        // is not its place, another file than the number's, a control character in a text),
        // or a folder stands in its place.
        Damaged,
        // It reads whole, but the folder holds window files it does not list: layouts it has
        // lost (a record cut away, a delete cut short between its two steps).
        UnlistedWindowFiles,
    };

    // The archive in its folder (AppInit's WLT folder in the program).
    explicit LayoutBook(QString folder);

    // True when no layout is held.
    bool IsEmpty() const { return colLayout.isEmpty(); }
    // Gives the layout its number, name, description and file name and puts it after the layout
    // at position nKey (from 1), or last when nKey is 0 or less or beyond the last; writes
    // nothing. Returns the layout's position.
    int AddLayout(LayoutItem oL, const QString& sName, const QString& sInfo, qint32 nKey);
    // Rewrites the index file.
    void UpdateAllLayouts();
    // Rewrites the index file and the window file of every layout whose IsEdit is set.
    void SaveAllLayouts();
    // Reads the archive; true when at least one layout was read. A missing index, and a missing
    // window file of a listed layout, is made empty, unless the archive is read-only: then
    // nothing is written.
    bool LoadAllLayouts();
    // The next layout number, which becomes SequenzMax.
    qint32 GetNewKey() { return ++SequenzMax; }
    // Deletes the layout at the position (from 1): rewrites the index without it, then deletes
    // its window file (kept when the index could not be written).
    void DeleteLayout(qint16 position);

    // The highest layout number in use.
    qint32 SequenzMax = 0;
    // The number of layouts after the last LoadAllLayouts.
    qint16 ItCounter = 0;
    // The layouts in archive order.
    QList<LayoutItem> colLayout;
    // The archive's change flag; every rewrite of the index clears it.
    bool IsEdit = false;

    // Whether the files may be written (the index was read whole, or not at all yet).
    bool IsWritable() const { return m_writable; }
    IndexState Index() const { return m_index; }
    // Why the index keeps the archive from being written, after the index's name: "is damaged",
    // "is a named pipe, not a file", "cannot be read"...; empty when it is whole.
    QString IndexFault() const;
    // The window files of the folder the index does not list, in the order of their numbers.
    QStringList UnlistedWindowFiles() const;
    // Whether Repair can make a read-only archive writable again without losing a file.
    bool CanRepair() const
    {
        return m_index == IndexState::Damaged || m_index == IndexState::UnlistedWindowFiles;
    }
    // Keeps a damaged index aside (AppInit::KeepDamagedFile), adds a layout "Recovered layout
    // <n>" for each window file the index did not list, writes the new index and makes the
    // archive writable. Empty on success, else why it failed (the archive then stays as it was).
    // KeptIndex() then names the damaged index's new path, if one was kept.
    QString Repair();
    QString KeptIndex() const { return m_keptIndex; }
    QString Folder() const { return m_folder; }
    QString IndexPath() const;

    // Whether the index's fields hold the name or the description whole, counted in the bytes
    // they are written as; a longer one is cut when the index is written.
    static bool HoldsName(const QString& name);
    static bool HoldsInfo(const QString& info);

    // The size of one layout's record in the index.
    static constexpr int kRecordSize = 3370;

private:
    // What the log says of an archive that is not written: why, naming the index.
    QString ReadOnlyReason() const;
    // Writes the index from colLayout; empty on success, else why it could not (logged under tag).
    QString WriteIndex(const QString& tag);

    QString m_folder;
    bool m_writable = true;
    IndexState m_index = IndexState::Whole;
    QString m_keptIndex;
};
