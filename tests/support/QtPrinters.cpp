#include "QtPrinters.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// What QDebug writes of the value: its type and its value as text ("QVariant(int, 3)").
template <typename Value> void printDebugged(const Value& value, std::ostream* out)
{
    QString text;
    QDebug(&text).nospace() << value;
    *out << text.toStdString();
}

// The tree widget that shows the entry, and its place there ("row 1 under \"Work\"", "row 0 at
// the top"), found without reading the entry, which may be gone.
struct TreePlace
{
    const QTreeWidget* tree = nullptr;
    std::string place;
};

TreePlace placeIn(const QTreeWidgetItem* wanted, QTreeWidgetItem* parent, const QTreeWidget& tree)
{
    for (int row = 0; row < parent->childCount(); ++row) {
        QTreeWidgetItem* child = parent->child(row);
        if (child == wanted)
            return {&tree,
                    "row " + std::to_string(row) + " under " + ::testing::PrintToString(parent->text(0))};
        if (TreePlace inside = placeIn(wanted, child, tree); inside.tree)
            return inside;
    }
    return {};
}

TreePlace placeOf(const QTreeWidgetItem* wanted)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        const auto* tree = qobject_cast<const QTreeWidget*>(widget);
        if (!tree)
            continue;
        for (int row = 0; row < tree->topLevelItemCount(); ++row) {
            QTreeWidgetItem* top = tree->topLevelItem(row);
            if (top == wanted)
                return {tree, "row " + std::to_string(row) + " at the top"};
            if (TreePlace inside = placeIn(wanted, top, *tree); inside.tree)
                return inside;
        }
    }
    return {};
}

} // namespace

void PrintTo(QAction* const& action, std::ostream* out)
{
    if (!action) {
        *out << "no action (none)";
        return;
    }
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!widget->actions().contains(action))
            continue;
        *out << "the action " << ::testing::PrintToString(action->text());
        if (action->menu())
            *out << " opening " << widgetInWords(action->menu());
        *out << " in " << widgetInWords(widget);
        return;
    }
    *out << "an action no widget holds (gone, or never added)";
}

void PrintTo(QTreeWidgetItem* const& item, std::ostream* out)
{
    if (!item) {
        *out << "no entry (none)";
        return;
    }
    const TreePlace found = placeOf(item);
    if (!found.tree) {
        *out << "an entry no tree holds (gone, or never added)";
        return;
    }
    *out << "the entry " << ::testing::PrintToString(item->text(0)) << " (" << found.place << ") of "
         << widgetInWords(found.tree);
}

void PrintTo(const QString& value, std::ostream* out)
{
    // Quoted as GoogleTest quotes a std::string, each character as the reader would see it: one
    // that shows as itself is written as it is, where GoogleTest would write the bytes of every
    // letter outside ASCII; one that does not (a line break, a control character, the placeholder
    // a label draws for a picture) by its code.
    std::string text = "\"";
    for (const char32_t c : value.toUcs4()) {
        if (c == U'"' || c == U'\\') {
            text += '\\';
            text += static_cast<char>(c);
        } else if (c == U'\n') {
            text += "\\n";
        } else if (c == U'\t') {
            text += "\\t";
        } else if (QChar::isPrint(c) && c != QChar::ObjectReplacementCharacter &&
                   c != QChar::ReplacementCharacter) {
            text += QString::fromUcs4(&c, 1).toStdString();
        } else {
            text += "\\u{" + QString::number(c, 16).toUpper().rightJustified(4, u'0').toStdString() + '}';
        }
    }
    *out << text << '"';
}

void PrintTo(const QByteArray& value, std::ostream* out)
{
    *out << ::testing::PrintToString(value.toStdString());
}

void PrintTo(const QLatin1StringView& value, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(value.data(), value.size()));
}

void PrintTo(const QUrl& value, std::ostream* out)
{
    printDebugged(value, out);
}

void PrintTo(const QVariant& value, std::ostream* out)
{
    printDebugged(value, out);
}

void PrintTo(const QPoint& value, std::ostream* out)
{
    printDebugged(value, out);
}

void PrintTo(const QSize& value, std::ostream* out)
{
    printDebugged(value, out);
}

void PrintTo(const QRect& value, std::ostream* out)
{
    printDebugged(value, out);
}

void PrintTo(const QColor& value, std::ostream* out)
{
    printDebugged(value, out);
}

void PrintTo(const QDate& value, std::ostream* out)
{
    printDebugged(value, out);
}

void PrintTo(const QDateTime& value, std::ostream* out)
{
    printDebugged(value, out);
}

void PrintTo(const QModelIndex& value, std::ostream* out)
{
    if (!value.isValid()) {
        *out << "no entry";
        return;
    }
    *out << "the entry " << ::testing::PrintToString(value.data().toString()) << " (row " << value.row()
         << ", column " << value.column();
    if (value.parent().isValid())
        *out << " under " << ::testing::PrintToString(value.parent().data().toString());
    *out << ')';
}

std::string widgetInWords(const QWidget* widget)
{
    if (!widget)
        return "no widget (none)";
    // A widget compared after it closed is not read: its address may hold anything now.
    if (!QApplication::allWidgets().contains(const_cast<QWidget*>(widget)))
        return "a widget that is gone";
    // A window inside the main area shows its title on the frame the area gives it, and windows
    // on pages that have not loaded share an empty one: its place among the area's windows, in
    // the order they opened, tells them apart as the tabs do.
    const auto* frame = qobject_cast<const QMdiSubWindow*>(widget);
    if (!frame)
        frame = qobject_cast<const QMdiSubWindow*>(widget->parentWidget());
    QString title = widget->windowTitle();
    if (title.isEmpty() && frame)
        title = frame->windowTitle();
    // A menu shows the title it was made with, not a window's.
    if (const auto* menu = qobject_cast<const QMenu*>(widget); title.isEmpty() && menu)
        title = menu->title();
    std::string words = std::string("the ") + widget->metaObject()->className();
    if (!title.isEmpty())
        words += " titled " + ::testing::PrintToString(title);
    if (!widget->objectName().isEmpty())
        words += " named " + ::testing::PrintToString(widget->objectName());
    if (frame && frame->mdiArea()) {
        const QList<QMdiSubWindow*> opened = frame->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        words += ", window " + std::to_string(opened.indexOf(const_cast<QMdiSubWindow*>(frame)) + 1) +
                 " of " + std::to_string(opened.size()) + " opened in the main area";
    } else if (title.isEmpty() && widget->objectName().isEmpty()) {
        words += widget->isVisible() ? " (shown, untitled)" : " (hidden, untitled)";
    }
    return words;
}
