#include "QtPrinters.h"

#include <QDebug>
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
    // Quoted and escaped as GoogleTest prints a std::string.
    *out << ::testing::PrintToString(value.toStdString());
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
