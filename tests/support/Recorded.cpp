/*
 * Puts a signal's arguments into words through GoogleTest's printers; a signal without arguments
 * gives "()".
 */
#include "Recorded.h"

#include <QStringList>

QString RecordedSignals::describeArguments(const QList<QVariant>& arguments)
{
    QStringList told;
    for (const QVariant& argument : arguments)
        told << QString::fromStdString(::testing::PrintToString(argument));
    return '(' + told.join(", ") + ')';
}
