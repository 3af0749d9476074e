#pragma once

#include <QString>

// One visited page in memory: what the history day files hold per item, and what one session
// file holds for one open window. A plain value: accessors, one setter for the fields of a
// visit, and a comparison pair whose field is chosen by SortSel.
class HistoryItem
{
public:
    // Which field the comparisons use.
    enum SortField : qint16
    {
        ByUrl = 0,
        ByTitle = 1,
        ByDate = 2,
    };

    const QString& Filename() const { return m_filename; }
    void setFilename(const QString& value) { m_filename = value; }
    bool Adressbar() const { return m_adressbar; }
    void setAdressbar(bool value) { m_adressbar = value; }
    bool Toolbar() const { return m_toolbar; }
    void setToolbar(bool value) { m_toolbar = value; }
    bool IsPopup() const { return m_isPopup; }
    void setIsPopup(bool value) { m_isPopup = value; }
    bool IsRSS() const { return m_isRss; }
    void setIsRSS(bool value) { m_isRss = value; }

    // Sets the fields of a visit; IsPopup, Filename and SortSel keep their values.
    void SetItem(const QString& url, const QString& title, double urlDate, bool toolbar, bool adressbar,
                 bool isRss);

    const QString& Title() const { return m_title; }
    void setTitle(const QString& value) { m_title = value; }
    qint16 SortSel() const { return m_sortSel; }
    // A value outside 0..2 selects the date.
    void setSortSel(qint16 value);
    // Days since 30 December 1899; the fraction is the time of day.
    double UrlDate() const { return m_urlDate; }
    void setUrlDate(double value) { m_urlDate = value; }
    const QString& URL() const { return m_url; }
    void setURL(const QString& value) { m_url = value; }

    // Both compare a with b by this record's SortSel. Texts compare by code unit, case
    // sensitive; for dates "greater" means older, so an ascending order puts the newest first.
    bool CompareEqual(const HistoryItem& a, const HistoryItem& b) const;
    bool CompareGreater(const HistoryItem& a, const HistoryItem& b) const;

private:
    QString m_url;
    double m_urlDate = 0.0;
    QString m_title;
    qint16 m_sortSel = ByDate;
    bool m_isRss = false;
    bool m_isPopup = false;
    bool m_toolbar = false;
    bool m_adressbar = false;
    QString m_filename;
};
