#pragma once

#include <QByteArray>
#include <QString>

// The whole content of a file, or an empty array when it cannot be read.
QByteArray readAll(const QString& path);

// Writes the file, making its folder first when it is missing; a file that cannot be written
// fails the test.
void writeFile(const QString& path, const QByteArray& content);
