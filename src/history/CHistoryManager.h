#pragma once

#include "platform/XmlDocument.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class WallClock;
class HistoryItem;

// The browsing history as one XML file per calendar day, "<HistoryFolder>/DD.MM.YYYY.xml":
// the declaration, the root vtx version="1.0" and one item per visit, oldest first. Today's
// file lives in memory (oDayDoc) and reaches the disk through SaveHistory; every other day's
// file is read and written whole for each change. Item numbers (idinfo) are written by the
// history page, never by a visit; they key its lookups and deletions.
class CHistoryManager
{
public:
    // The clock names today's file; it must outlive the manager.
    explicit CHistoryManager(const WallClock& clock);
    ~CHistoryManager();
    CHistoryManager(const CHistoryManager&) = delete;
    CHistoryManager& operator=(const CHistoryManager&) = delete;

    // oDayDoc holds changes its file does not have yet.
    bool IsEdit() const { return m_isEdit; }
    void setIsEdit(bool value) { m_isEdit = value; }

    // Fills the flags of an entry of a day from its link: by its number, and when that finds
    // none or one of another address, by the address when one is given. An entry is the
    // address's when its link's text is the address with "%20" as a blank (as the page shows
    // it) and its key is the address's digest, or when the address is named as the link shows
    // it. A flag whose attribute is missing keeps the caller's value; no entry leaves all three.
    void GetHItemInfo(const QString& dayName, int itemNumber, bool& toolbar, bool& adressbar, bool& rss,
                      const QString& url) const;
    // Removes today's earlier entries of the address from oDayDoc (an entry is the address's as
    // for GetHItemInfo); true when there was one.
    bool FindAndRemove(const QString& dayName, const QString& url);

    // The day names the last enumeration found, in the order the folder listed them.
    const QStringList& HistoryFiles() const { return m_historyFiles; }
    void setHistoryFiles(const QStringList& dayNames) { m_historyFiles = dayNames; }
    const QString& HistoryFolder() const { return m_historyFolder; }
    // The file name of the day in memory, "DD.MM.YYYY.xml"; empty before InitHistory.
    const QString& DayFile() const { return m_dayFile; }

    // Records the visit in the file of its day (its UrlDate). False when it could not be
    // recorded. Moves the manager on to a new day once that day's file exists. A day file that
    // does not load is set aside and a new one takes the visit; one the user may not read, a
    // link to a damaged file and a link whose file is out of reach are left alone and take none.
    // Each is told in TakeFileNotices.
    bool AddHistoryItem(const HistoryItem& entry);
    // What the user is to be told about day files since the last call: one text each, a file
    // closed by its permissions once per run.
    QStringList TakeFileNotices();
    // Opens (or creates) today's file in the folder (the present one when empty) and lists
    // the day files.
    void InitHistory(const QString& folder);
    // Writes oDayDoc when it holds changes. A failed write raises AppError.
    void SaveHistory();
    // Makes the document an empty day file and writes it under the name. Raises AppError.
    void NewHistoryFile(XmlDocument& document, const QString& fileName);
    // Reads the day in memory again from its file, when the day is the one in memory and the
    // memory holds nothing the file lacks: the history page wrote its numbers into the file.
    void ReloadDayDocument(const QString& dayName);
    // Deletes a day: today's entries are removed from the file, which stays; another day's
    // file goes.
    void DelHistoryFile(const QString& dayName);

    // The batch deletion of single entries: TSDelHistoryItem for each, then TSDelCommit once.
    // A day's file is written as soon as the batch moves on to another day. Run SaveHistory
    // before a batch that may touch today.
    void TSDelStart(const QString& dayName);
    // With an address, only an entry of that address is deleted, so a number that has gone
    // stale since the page read the file never removes another entry.
    void TSDelHistoryItem(const QString& dayName, int itemNumber, const QString& url = {});
    // Raises AppError when the file cannot be written.
    void TSDelCommit();

    // Loads a day file of the folder by its name; false (the document untouched) when the name
    // is no day name, false (the document empty) when the file is missing or malformed.
    bool LoadHistoryFile(XmlDocument& document, const QString& fileName) const;
    // Lists the day files of the folder into HistoryFiles; a missing folder lists none.
    void EnumHistoryFiles(const QString& folder);

    // A day file: "item" elements under "vtx", each with its title and link. A file that is
    // another document, or nests deeper than that leaves room for, is damaged.
    static constexpr XmlStoreKind kDayFile{"vtx", 8};

    // Whether a name's first ten characters name a day: "DD.MM.YYYY", each part a number, a
    // day or month beyond its range carrying on (31.02.2025 passes).
    static bool ParseHistoryFileDate(const QString& name);
    // The day such a name names (31.02.2025 is 3 March 2025); invalid for another name.
    static QDate DateOfDayName(const QString& name);
    // The item's address key.
    static QString UrlKey(const QString& url);
    // Reads an item of a day file into the record as the history page lists it: the address
    // as stored, the title, the time of day alone as UrlDate, the three flags (a missing
    // toolbar or address-bar flag leaves the record's value).
    static void ReadHistoryItem(const pugi::xml_node& item, HistoryItem& entry);

    // The day in memory, for reading.
    const XmlDocument& DayDocument() const { return m_dayDoc; }

private:
    // Reads the existing day file a visit goes into; one that does not load is set aside and
    // made anew. False, with a notice, when the visit cannot go into it.
    bool ValidateHistoryFile(XmlDocument& document, const QString& fileName);
    pugi::xml_node AddXItem(XmlDocument& document, const HistoryItem& entry, int itemNumber);
    QString FilePath(const QString& fileName) const;
    QString TodaysFile() const;
    // Writes the document as the day file of the name; raises AppError when it cannot. A link
    // whose file is out of reach is written nothing, told and logged once (LeaveLinkOutOfReach).
    void SaveDocument(const XmlDocument& document, const QString& fileName);
    // Adds the notice about a day file for TakeFileNotices and logs it, with the reason beyond
    // it when one is given.
    void TellFileNotice(const QString& notice, const QString& reason = {});
    // The same unless the user was told about the file already in this run.
    void TellOnce(const QString& path, const QString& notice, const QString& reason = {});
    // A day file that is a link whose file is out of reach (AppInit::LinkOutOfReach): told once,
    // left alone and given no visit. False for any other file.
    bool LeaveLinkOutOfReach(const QString& path);

    const WallClock& m_clock;
    QString m_historyFolder;
    QStringList m_historyFiles;
    XmlDocument m_dayDoc;
    QString m_dayFile;
    bool m_isEdit = false;
    std::unique_ptr<XmlDocument> m_batchDoc;
    QString m_batchDay;
    QStringList m_fileNotices;
    // The files left alone (closed by their permissions, damaged behind a link, out of reach)
    // that were told about.
    QStringList m_toldFiles;
};
