/*
 * Starts this program again for a measurement and collects the figures it prints.
 */
#include "BenchChild.h"

#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <cstdio>

namespace BenchChild {

QMap<QString, double> Run(const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // Waits without a limit, since the default of 30 seconds could cut a long run short.
    child.waitForFinished(-1);
    QMap<QString, double> figures;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // Skips other lines, such as the empty piece behind the last line break.
        if (parts.size() == 2)
            figures[QString::fromLatin1(parts[0])] = parts[1].toDouble();
    }
    if (child.exitCode() != 0)
        std::fprintf(stderr, "%s failed\n", qPrintable(arguments.join(' ')));
    return figures;
}

double Median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    // For 1, 2, 3 and 10 this gives (2 + 3) / 2 = 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace BenchChild
