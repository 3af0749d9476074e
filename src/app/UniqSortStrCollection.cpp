#include "app/UniqSortStrCollection.h"

#include <algorithm>

namespace {

// Shifts UTF-16 code units so that comparing them unit by unit gives code-point order:
// surrogates (pairs, and lone ones too) move above the rest of the basic plane.
char16_t codePointOrderKey(char16_t unit)
{
    if (unit >= 0xE000)
        return static_cast<char16_t>(unit - 0x800);
    if (unit >= 0xD800)
        return static_cast<char16_t>(unit + 0x2000);
    return unit;
}

} // namespace

int CompareCodePoints(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t l = codePointOrderKey(a[i].unicode());
        const char16_t r = codePointOrderKey(b[i].unicode());
        if (l != r)
            return l < r ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

UniqSortStrCollection::Position UniqSortStrCollection::FindPos(const QString& text) const
{
    qsizetype low = 0;
    qsizetype high = m_sorted.size() - 1;
    do {
        const qsizetype mid = low + (high - low) / 2;
        const int order = CompareCodePoints(text, m_sorted.at(mid));
        if (order == 0)
            return {true, mid};
        if (order < 0)
            high = mid;
        else
            low = mid;
    } while (high - low > 1);

    if (m_sorted.at(low) == text)
        return {true, low};
    if (m_sorted.at(high) == text)
        return {true, high};
    return {false, CompareCodePoints(text, m_sorted.at(low)) < 0 ? low : high};
}

bool UniqSortStrCollection::Add(const QString& text, const QString& companion)
{
    if (text.isEmpty())
        return false;
    if (m_sorted.isEmpty()) {
        m_sorted.append(text);
        m_companions.append(companion);
    } else {
        const Position pos = FindPos(text);
        if (pos.found)
            return false;
        const qsizetype at = CompareCodePoints(text, m_sorted.at(pos.index)) < 0 ? pos.index : pos.index + 1;
        m_sorted.insert(at, text);
        m_companions.insert(at, companion);
    }
    m_strCollection.append(text);
    return true;
}

bool UniqSortStrCollection::FindString(const QString& text) const
{
    return !m_sorted.isEmpty() && FindPos(text).found;
}
