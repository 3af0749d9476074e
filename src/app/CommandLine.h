#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The program's command line: URLs and file names. The system hands them over split (argv),
// each argument one address at the first start and at every later one (ProgramArguments);
// the program's own grammar (ParseCommandLine) reads the configurator's words.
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

// The addresses of the program's own start (argv without the program's name), one for each
// argument as the system split them, whatever blanks and double quotes it holds: an argument
// that names an existing file becomes the file's absolute path, any other stays as it is.
QStringList ProgramArguments(const QStringList& arguments);

// The text without blanks at either end (tabs and other white space are kept).
QString TrimBlanks(const QString& text);

} // namespace AppInit
