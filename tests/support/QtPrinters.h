#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <ostream>

// How GoogleTest prints Qt's values in a failure: as their text, where it would print the bytes
// of their objects (a QStringList or QVariantList prints as a list of these). GoogleTest finds a
// PrintTo by the value's namespace, Qt's (the global one), and only where it is declared before
// the assertion: the test support target puts this header first into every test's sources.
void PrintTo(const QString& value, std::ostream* out);
void PrintTo(const QByteArray& value, std::ostream* out);
void PrintTo(const QUrl& value, std::ostream* out);
void PrintTo(const QVariant& value, std::ostream* out);
