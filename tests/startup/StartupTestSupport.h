#pragma once

#include "WaitFor.h"
#include <QByteArray>
#include <QMap>
#include <QString>
#include <functional>
#include <ostream>

// Texts in failure messages as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Helpers the start-up tests share.
namespace StartupTest {

// Every file below the folder with its content, by path relative to the folder.
QMap<QString, QByteArray> snapshot(const QString& folder);

} // namespace StartupTest
