#include "layouts/page/LayoutTree.h"

#include "app/UiText.h"

#include <QIcon>

#include <algorithm>
#include <cmath>

using AppInit::UIText;

namespace {

constexpr int kTagRole = Qt::UserRole + 1;
constexpr int kKeyRole = Qt::UserRole + 2;
constexpr int kSortedRole = Qt::UserRole + 3;

const QString kLayoutFeedMarker = QStringLiteral("<FEED />");

// Twips to pixels at the resolution: the nearest whole number, halves to even.
QString LayoutPixels(float twips, double dpi)
{
    return QString::number(static_cast<qint64>(std::nearbyint(double(twips) * dpi / 1440.0)));
}

bool LayoutTextBefore(const QStandardItem* a, const QStandardItem* b)
{
    return a->text().compare(b->text(), Qt::CaseInsensitive) < 0;
}

} // namespace

LayoutTree::LayoutTree() = default;

void LayoutTree::Clear()
{
    m_model.clear();
    m_rootSorted = false;
}

QStandardItem* LayoutTree::Node(const QString& text, const QString& tag, const QString& key,
                                const char* picture) const
{
    auto* node = new QStandardItem(
        QIcon(QStringLiteral(":/vantrel/layouts/%1.png").arg(QLatin1String(picture))), text);
    node->setEditable(false);
    node->setData(tag, kTagRole);
    if (!key.isEmpty())
        node->setData(key, kKeyRole);
    return node;
}

QStandardItem* LayoutTree::AddLayoutNode(const LayoutItem& item, QStandardItem* relative,
                                         const Resolution& resolution)
{
    QStandardItem* layoutNode =
        Node(item.LayoutName, QStringLiteral("layout"), "@" + QString::number(item.Sequenz), "layout");
    for (const FensterInfo& window : item.colFensterInfo) {
        QStandardItem* windowNode =
            Node(WindowText(window.Titel), QStringLiteral("win"),
                 QString::number(item.Sequenz) + "@" + QString::number(window.Nr), "layoutwin");
        for (const QString& line : InfoLines(window, resolution))
            windowNode->appendRow(Node(line, QStringLiteral("info"), QString(), "layoutinf"));
        InsertInto(layoutNode, -1, windowNode);
    }
    InsertInto(nullptr, relative ? relative->row() + 1 : -1, layoutNode);
    return layoutNode;
}

void LayoutTree::InsertInto(QStandardItem* parent, int row, QStandardItem* node)
{
    QStandardItem* level = parent ? parent : m_model.invisibleRootItem();
    if (IsLevelSorted(parent)) {
        row = 0;
        while (row < level->rowCount() && !LayoutTextBefore(node, level->child(row)))
            ++row;
    } else if (row < 0 || row > level->rowCount()) {
        row = level->rowCount();
    }
    level->insertRow(row, node);
}

LayoutTree::NodeKind LayoutTree::KindOf(const QStandardItem* node)
{
    if (!node)
        return NodeKind::None;
    const QString tag = node->data(kTagRole).toString();
    if (tag == QStringLiteral("layout"))
        return NodeKind::Layout;
    if (tag == QStringLiteral("win"))
        return NodeKind::Window;
    return tag == QStringLiteral("info") ? NodeKind::Info : NodeKind::None;
}

QString LayoutTree::KeyOf(const QStandardItem* node)
{
    return node ? node->data(kKeyRole).toString() : QString();
}

qint32 LayoutTree::KeyNumber(const QString& key)
{
    const qsizetype at = key.indexOf(u'@');
    return at < 0 ? 0 : key.mid(at + 1).toInt();
}

QStandardItem* LayoutTree::LayoutNodeOf(QStandardItem* node)
{
    while (node && KindOf(node) != NodeKind::Layout)
        node = node->parent();
    return node;
}

bool LayoutTree::IsLevelSorted(const QStandardItem* parent) const
{
    return parent ? parent->data(kSortedRole).toBool() : m_rootSorted;
}

void LayoutTree::SortLevel(QStandardItem* parent)
{
    if (parent)
        parent->setData(true, kSortedRole);
    else
        m_rootSorted = true;
    SortChildren(parent ? parent : m_model.invisibleRootItem());
}

void LayoutTree::SortChildren(QStandardItem* parent)
{
    QList<QList<QStandardItem*>> rows;
    while (parent->rowCount() > 0)
        rows << parent->takeRow(0);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QList<QStandardItem*>& a, const QList<QStandardItem*>& b) {
                         return LayoutTextBefore(a.first(), b.first());
                     });
    for (const QList<QStandardItem*>& row : rows)
        parent->appendRow(row);
}

QString LayoutTree::WindowText(const QString& titel)
{
    const QString trimmed = titel.trimmed();
    if (trimmed.startsWith(kLayoutFeedMarker) && trimmed != kLayoutFeedMarker)
        return trimmed.mid(kLayoutFeedMarker.size());
    return trimmed;
}

QStringList LayoutTree::InfoLines(const FensterInfo& window, const Resolution& resolution)
{
    const auto yesNo = [](bool shown) { return UIText(shown ? 1559 : 1560); };
    return {UIText(1302) + window.URL.trimmed(),
            UIText(1554) + yesNo(window.AdressbarVisible),
            UIText(1553) + yesNo(window.ToolbarVisible),
            UIText(1555) + LayoutPixels(window.x, resolution.dpiX),
            UIText(1556) + LayoutPixels(window.y, resolution.dpiY),
            UIText(1557) + LayoutPixels(window.Breite, resolution.dpiX),
            UIText(1558) + LayoutPixels(window.Hoehe, resolution.dpiY)};
}
