#include "QtPrinters.h"

#include <QApplication>
#include <QDebug>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

// What QDebug writes of the value: its type and its value as text ("QVariant(int, 3)").
template <typename Value> void printDebugged(const Value& value, std::ostream* out)
{
    QString text;
    QDebug(&text).nospace() << value;
    *out << text.toStdString();
}

} // namespace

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
