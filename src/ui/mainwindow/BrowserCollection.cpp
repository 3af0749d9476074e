/*
 * Holds the window list as key and pointer pairs searched from the front, so removing one moves
 * each later window down a position.
 */
#include "ui/mainwindow/BrowserCollection.h"

#include "ui/browser/frmBrowser.h"

void BrowserCollection::Add(const QString& key, frmBrowser* window)
{
    m_items.append({key, window});
}

void BrowserCollection::Remove(const QString& key)
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).first == key) {
            m_items.removeAt(i);
            return;
        }
    }
}

frmBrowser* BrowserCollection::Item(int position) const
{
    if (position < 1 || position > m_items.size())
        return nullptr;
    return m_items.at(position - 1).second;
}

frmBrowser* BrowserCollection::Item(const QString& key) const
{
    for (const auto& [itemKey, window] : m_items) {
        if (itemKey == key)
            return window;
    }
    return nullptr;
}

int BrowserCollection::PositionOfId(int id) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        // A destroyed window leaves a null pointer: its entry matches no ID but still takes up a
        // position.
        if (m_items.at(i).second && m_items.at(i).second->ID == id)
            return static_cast<int>(i + 1);
    }
    return 0;
}
