#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class frmBrowser;

// The main window's registered browser windows, in creation order, each under its key
// "[n]". Positions count from 1, as the window commands number them.
class BrowserCollection
{
public:
    void Add(const QString& key, frmBrowser* window);
    // Removes the key; a missing key is no error.
    void Remove(const QString& key);
    void Clear() { m_items.clear(); }

    int Count() const { return static_cast<int>(m_items.size()); }
    frmBrowser* Item(int position) const;
    frmBrowser* Item(const QString& key) const;
    bool Contains(const QString& key) const { return Item(key) != nullptr; }

    // The position of the window whose ID is id, or 0.
    int PositionOfId(int id) const;

private:
    QList<QPair<QString, QPointer<frmBrowser>>> m_items;
};
