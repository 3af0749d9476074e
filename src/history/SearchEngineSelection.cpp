/*
 * Converts between the checked engines and the comma-separated text that stores them.
 * SelectionText writes the text; IsSelected and IconEngine both read it through selectedNumbers,
 * so they skip unusable parts alike.
 */
#include "history/SearchEngineSelection.h"

#include <QStringList>

namespace SearchEngineSelection {

namespace {

// The engine numbers the text names, in its order; parts that are no number are left out.
QList<int> selectedNumbers(const QString& selection)
{
    QList<int> numbers;
    for (const QString& part : selection.split(u',', Qt::SkipEmptyParts)) {
        bool isNumber = false;
        // toInt returns 0 on failure, so without the flag a damaged part would enter the list as
        // engine 0.
        const int n = part.trimmed().toInt(&isNumber);
        if (isNumber)
            numbers.append(n);
    }
    return numbers;
}

} // namespace

bool IsSelected(const QString& selection, int n)
{
    return selectedNumbers(selection).contains(n);
}

QString SelectionText(const QList<bool>& checked)
{
    QString text;
    const int count = static_cast<int>(checked.size());
    for (int n = 1; n <= count; ++n) {
        if (!checked[n - 1])
            continue;
        text += QString::number(n);
        // The comma depends on n, not on whether another checked engine follows: of three engines,
        // 1 and 2 give "1,2,", while 2 and 3 give "2,3".
        if (n < count)
            text += u',';
    }
    return text;
}

int IconEngine(const QString& selection)
{
    const QList<int> numbers = selectedNumbers(selection);
    // Entries are counted, not distinct engines, so "3,3" gives 0.
    return numbers.size() == 1 ? numbers.first() : 0;
}

} // namespace SearchEngineSelection
