/*
 * Turns command-line text into arguments and back, and prepares arguments that are already split.
 * ParseCommandLine and CommandLineFromArguments share one quoting grammar, so a change to one must
 * be matched in the other. ProgramArguments does no quoting and keeps the split it is given.
 * Nothing here keeps state between calls.
 */
#include "app/CommandLine.h"

#include "app/AppError.h"
#include "app/ErrorLog.h"

#include <QFileInfo>

namespace AppInit {

QString TrimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == ' ')
        ++first;
    while (last > first && text.at(last - 1) == ' ')
        --last;
    return text.mid(first, last - first);
}

QStringList ParseCommandLine(const QString& commandLine)
{
    QStringList arguments;
    const QString trimmed = TrimBlanks(commandLine);
    if (trimmed.isEmpty())
        return arguments;

    // The appended blank ends the last unquoted argument.
    QString line = trimmed + ' ';
    line.replace('\t', ' ');

    QString current;
    bool inQuotes = false;
    // Set once current holds a character other than a blank; without it, the second of two blanks
    // between arguments would add an empty argument.
    bool hasText = false;
    // For ab"c d"e the opening quote leaves ab in current, the closing one appends "abc d", and e
    // becomes an argument of its own at the appended blank.
    for (const QChar c : line) {
        if (c == '"') {
            if (inQuotes) {
                arguments.append(current);
                current.clear();
                hasText = false;
            }
            inQuotes = !inQuotes;
        } else if (c == ' ' && !inQuotes) {
            if (hasText) {
                arguments.append(current);
                current.clear();
                hasText = false;
            }
        } else {
            current.append(c);
            if (c != ' ')
                hasText = true;
        }
    }
    // Text still pending belongs to a quote that was never closed: it is dropped.
    return arguments;
}

bool IsLayoutFile(const QString& name)
{
    const QString upper = name.toUpper();
    if (upper.endsWith(QStringLiteral(".VTLT")))
        return true;
    // A short name stands for a long one: "~" after the first character and the cut extension.
    return upper.endsWith(QStringLiteral(".VTL")) && name.indexOf('~') >= 1;
}

void OpenBrowserForAllArgs(const QStringList& arguments, const std::function<void(const QString&)>& handOver)
{
    RunLogged(QStringLiteral("AppInit.OpenBrowserForAllArgs()"), [&] {
        for (const QString& argument : arguments) {
            const QString text = TrimBlanks(argument);
            if (!text.isEmpty())
                handOver(text);
        }
    });
}

QString CommandLineFromArguments(const QStringList& arguments)
{
    QStringList parts;
    parts.reserve(arguments.size());
    for (const QString& argument : arguments) {
        // An empty argument becomes "", as it would otherwise vanish among the joining blanks.
        const bool needsQuotes = argument.isEmpty() || ((argument.contains(' ') || argument.contains('\t')) &&
                                                        !argument.contains('"'));
        parts.append(needsQuotes ? '"' + argument + '"' : argument);
    }
    return parts.join(' ');
}

QStringList ProgramArguments(const QStringList& arguments)
{
    QStringList addresses;
    addresses.reserve(arguments.size());
    for (const QString& argument : arguments) {
        // A relative name is looked up in the current folder, so this must run before that
        // changes: page.html in /home/u becomes /home/u/page.html. A folder counts as existing
        // too.
        const QFileInfo file(argument);
        addresses.append(!argument.isEmpty() && file.exists() ? file.absoluteFilePath() : argument);
    }
    return addresses;
}

} // namespace AppInit
