/*
 * Keeps each record twice, in a list for its position and in a hash under its case-folded id for
 * lookup; adding and removing change both, so the two stay in step.
 */
#include "app/CHeaderGroup.h"

bool CHeaderGroup::AddItem(const Item& item)
{
    if (!item)
        return false;
    const QString key = keyOf(item->sId);
    if (m_byKey.contains(key))
        return false;
    m_items.append(item);
    m_byKey.insert(key, item);
    return true;
}

void CHeaderGroup::InitGroup()
{
    m_byKey.clear();
    while (!m_items.isEmpty()) {
        m_items.first()->oNode = QVariant();
        m_items.removeFirst();
    }
}

CHeaderGroup::Item CHeaderGroup::ItemAt(int position) const
{
    if (position < 1 || position > m_items.size())
        return nullptr;
    return m_items.at(position - 1);
}

CHeaderGroup::Item CHeaderGroup::ItemByKey(const QString& id) const
{
    return m_byKey.value(keyOf(id));
}

void CHeaderGroup::Remove(int position)
{
    if (position < 1 || position > m_items.size())
        return;
    // The key is computed again from the record, so its sId must not change while the record is in
    // the group.
    m_byKey.remove(keyOf(m_items.at(position - 1)->sId));
    m_items.removeAt(position - 1);
}
