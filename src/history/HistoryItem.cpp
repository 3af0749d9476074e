/*
 * Fills the fields of a visit and compares two records by the field the called record selects,
 * whatever the two compared have selected.
 */
#include "history/HistoryItem.h"

void HistoryItem::SetItem(const QString& url, const QString& title, double urlDate, bool toolbar,
                          bool adressbar, bool isRss)
{
    m_url = url;
    m_title = title;
    m_urlDate = urlDate;
    m_toolbar = toolbar;
    m_adressbar = adressbar;
    m_isRss = isRss;
}

void HistoryItem::setSortSel(qint16 value)
{
    // -1 or 7 becomes ByDate, so the default branches below stand for the date alone.
    m_sortSel = (value < ByUrl || value > ByDate) ? qint16(ByDate) : value;
}

bool HistoryItem::CompareEqual(const HistoryItem& a, const HistoryItem& b) const
{
    switch (m_sortSel) {
    case ByUrl:
        return a.m_url == b.m_url;
    case ByTitle:
        return a.m_title == b.m_title;
    default:
        return a.m_urlDate == b.m_urlDate;
    }
}

bool HistoryItem::CompareGreater(const HistoryItem& a, const HistoryItem& b) const
{
    // QString's operator< compares UTF-16 code units, a prefix being the smaller text.
    switch (m_sortSel) {
    case ByUrl:
        return b.m_url < a.m_url;
    case ByTitle:
        return b.m_title < a.m_title;
    default:
        // The operands are swapped against the texts: 45000 counts as greater than 45001.
        return a.m_urlDate < b.m_urlDate;
    }
}
