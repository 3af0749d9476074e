#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// One record of a CHeaderGroup: a key, a carried text, and the object it stands for (a tree
// node of the media library; empty where there is none).
struct CValueItem
{
    QString sId;
    QString sName;
    QVariant oNode;
};

// An ordered collection of CValueItem records keyed by sId, each id at most once. Ids compare
// without regard to letter case: "A" and "a" are the same id.
class CHeaderGroup
{
public:
    using Item = std::shared_ptr<CValueItem>;

    CHeaderGroup() = default;
    CHeaderGroup(const CHeaderGroup&) = delete;
    CHeaderGroup& operator=(const CHeaderGroup&) = delete;
    ~CHeaderGroup() { InitGroup(); }

    // Appends the record under its id; false, and no change, when the id is already there.
    bool AddItem(const Item& item);

    // Empties the group, first to last, clearing each record's node before releasing it.
    void InitGroup();

    // The collection view callers use: count, item by position (1 = oldest) or by key,
    // removal by position.
    int Count() const { return static_cast<int>(m_items.size()); }
    Item ItemAt(int position) const;
    Item ItemByKey(const QString& id) const;
    void Remove(int position);

private:
    static QString keyOf(const QString& id) { return id.toCaseFolded(); }

    QList<Item> m_items;
    QHash<QString, Item> m_byKey; // the media library looks up thousands of categories
};
