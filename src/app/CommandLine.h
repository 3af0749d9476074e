#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The program's command line: URLs and file names, split by its own grammar so that a start
// by the shell and a hand-over from a second start read the same text the same way.
namespace AppInit {

// Splits the command line into its arguments: blanks and tabs separate them, a double-quoted
// run is one argument (blanks kept, quotes dropped), text directly before an opening quote
// joins the quoted text, a closing quote ends the argument even when more text follows, and
// a run whose closing quote is missing is dropped with everything after it. "" alone is one
// empty argument.
QStringList ParseCommandLine(const QString& commandLine);

// True for a window layout file name: ".vtlt" in any letter case, or an 8.3 short name that
// ends in ".vtl" and holds a "~" after its first character. The file is not looked for.
bool IsLayoutFile(const QString& name);

// Hands every argument, trimmed of blanks, to handOver; blank arguments are skipped. A
// failure is logged as "AppInit.OpenBrowserForAllArgs()" and skips the remaining arguments.
void OpenBrowserForAllArgs(const QStringList& arguments, const std::function<void(const QString&)>& handOver);

// The command-line text of arguments the system has already split (argv): an empty argument,
// and one holding a blank or a tab but no double quote, is enclosed in double quotes, so
// ParseCommandLine gives the same arguments back. An argument that holds a double quote is
// taken as quoted by its sender and kept as it is.
QString CommandLineFromArguments(const QStringList& arguments);

// The arguments of the program's own start (argv without the program's name): an argument
// that names an existing file is one address, the file's absolute path, whatever blanks and
// double quotes its name holds (the grammar has no way to quote a quote); the arguments
// between such are read as their command-line text (CommandLineFromArguments, then
// ParseCommandLine), so that their quoted runs still join.
QStringList ProgramArguments(const QStringList& arguments);

// The text without blanks at either end (tabs and other white space are kept).
QString TrimBlanks(const QString& text);

} // namespace AppInit
