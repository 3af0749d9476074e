#pragma once

#include "layouts/LayoutItem.h"

#include <QStandardItemModel>
#include <QString>
#include <QStringList>

// The layout archive as the layout page's tree: one node per layout (tag "layout", key "@"
// and its number), one per window below it (tag "win", key number "@" window number) and
// seven detail lines below each window (tag "info", no key). Sorting a level keeps it in
// alphabetical order without regard to case, also for nodes added to it later; it changes
// the view only, never the archive's order or the keys.
class LayoutTree
{
public:
    enum class NodeKind
    {
        None,
        Layout,
        Window,
        Info,
    };

    // The detail lines' screen resolution: pixels per inch across and down.
    struct Resolution
    {
        double dpiX = 96;
        double dpiY = 96;
    };

    LayoutTree();

    QStandardItemModel& Model() { return m_model; }
    const QStandardItemModel& Model() const { return m_model; }

    // Removes every node and switches every level's sorting off.
    void Clear();
    // Adds the layout's node with its window and detail nodes, last at the root level or
    // directly after the relative layout node (into its place when the level is sorted).
    QStandardItem* AddLayoutNode(const LayoutItem& item, QStandardItem* relative,
                                 const Resolution& resolution);

    static NodeKind KindOf(const QStandardItem* node);
    static QString KeyOf(const QStandardItem* node);
    // The number after the first "@" of a key: a layout's number or a window's number.
    static qint32 KeyNumber(const QString& key);
    // The layout node a node belongs to (itself for a layout node); none for none.
    static QStandardItem* LayoutNodeOf(QStandardItem* node);

    // Keeps the level below parent (the root level for none) sorted from now on.
    void SortLevel(QStandardItem* parent);
    bool IsLevelSorted(const QStandardItem* parent) const;

    // A window node's text: the trimmed title, without the feed marker when it marks a feed.
    static QString WindowText(const QString& titel);
    // The seven detail lines of a window, geometry in pixels (nearest, halves to even).
    static QStringList InfoLines(const FensterInfo& window, const Resolution& resolution);

private:
    QStandardItem* Node(const QString& text, const QString& tag, const QString& key,
                        const char* picture) const;
    // Inserts the row into the level at row (appended for -1), or into its sorted place.
    void InsertInto(QStandardItem* parent, int row, QStandardItem* node);
    static void SortChildren(QStandardItem* parent);

    QStandardItemModel m_model;
    bool m_rootSorted = false;
};
