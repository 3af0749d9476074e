#pragma once

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QModelIndex>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringBuilder>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest-printers.h>

#include <concepts>
#include <ostream>
#include <string>

// How GoogleTest prints Qt's values in a failure: as their text, where it would print the bytes
// of their objects (a QStringList or QVariantList prints as a list of these). GoogleTest finds a
// PrintTo by the value's namespace, Qt's (the global one), and only where it is declared before
// the assertion: the test support target puts this header first into every test's sources.
void PrintTo(const QString& value, std::ostream* out);
void PrintTo(const QByteArray& value, std::ostream* out);
void PrintTo(const QLatin1StringView& value, std::ostream* out);
void PrintTo(const QUrl& value, std::ostream* out);
void PrintTo(const QVariant& value, std::ostream* out);
void PrintTo(const QPoint& value, std::ostream* out);
void PrintTo(const QSize& value, std::ostream* out);
void PrintTo(const QRect& value, std::ostream* out);
void PrintTo(const QColor& value, std::ostream* out);
void PrintTo(const QDate& value, std::ostream* out);
void PrintTo(const QDateTime& value, std::ostream* out);
// An entry of a list or a tree: the text it shows and where, never the model's address.
void PrintTo(const QModelIndex& value, std::ostream* out);

// A widget a comparison holds (a window, a pane, a dialog, a control) prints as the user knows it:
// its kind and its title, where GoogleTest would print its address. The pointer is read only
// while the widget is still there: one already gone prints as such, a null one as none.
std::string widgetInWords(const QWidget* widget);
template <typename Widget>
requires std::derived_from<Widget, QWidget>
void PrintTo(Widget* const& widget, std::ostream* out)
{
    *out << widgetInWords(widget);
}

// An action a comparison holds (a command, a menu's entry, the entry that opens a menu) prints as
// its text and the widget it stands in, an entry of a tree widget as its text and place, where
// GoogleTest would print their addresses. Each is read only while a widget still shows it: one
// no widget holds (gone, or never added) prints as such.
class QAction;
class QTreeWidgetItem;
void PrintTo(QAction* const& action, std::ostream* out);
void PrintTo(QTreeWidgetItem* const& item, std::ostream* out);

// A text built with `+` (`"..." + path + "..."`) is a QStringBuilder until it is assigned, which
// the build's QT_USE_QSTRINGBUILDER makes of every such expression: it prints as the text or
// bytes it builds.
template <typename A, typename B> void PrintTo(const QStringBuilder<A, B>& value, std::ostream* out)
{
    using Built = typename QConcatenable<QStringBuilder<A, B>>::ConvertTo;
    PrintTo(Built(value), out);
}

// A comparison prints a C string (a literal, a case table's `const char*`) as an address unless
// the other side is a std::string, since the pointer need not end in a NUL. Compared with one of
// Qt's texts it is text: the comparison itself read it as one.
namespace testing::internal {

struct CStringComparedWithText
{
    static std::string Format(const char* value) { return ::testing::PrintToString(value); }
};

template <> class FormatForComparison<const char*, QString> : public CStringComparedWithText
{
};
template <> class FormatForComparison<char*, QString> : public CStringComparedWithText
{
};
template <> class FormatForComparison<const char*, QByteArray> : public CStringComparedWithText
{
};
template <> class FormatForComparison<char*, QByteArray> : public CStringComparedWithText
{
};
template <> class FormatForComparison<const char*, QVariant> : public CStringComparedWithText
{
};
template <> class FormatForComparison<char*, QVariant> : public CStringComparedWithText
{
};
template <typename A, typename B>
class FormatForComparison<const char*, QStringBuilder<A, B>> : public CStringComparedWithText
{
};
template <typename A, typename B>
class FormatForComparison<char*, QStringBuilder<A, B>> : public CStringComparedWithText
{
};

} // namespace testing::internal
