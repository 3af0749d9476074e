#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What the benchmarks share: each figure is measured in a process of its own (this program
// started again with the arguments), which prints "name value" lines.
namespace BenchChild {

// Runs this program with the arguments and reads its figures; a failed run says so on stderr.
QMap<QString, double> Run(const QStringList& arguments);
double Median(QList<double> values);

} // namespace BenchChild
