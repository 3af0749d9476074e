#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the code page of every fixed-width record and ANSI text file the program
// writes. Characters that the code page cannot hold become "?", as the system conversion does.
class AnsiCodec
{
public:
    static QByteArray fromUnicode(QStringView text);
    static QString toUnicode(const QByteArray& bytes);
    static QString toUnicode(const char* data, qsizetype size);
    // An address as such a file must hold it to give it back exactly: unchanged when the code
    // page holds every character, else in its percent-encoded form (host in its ASCII form).
    static QString addressText(const QString& address);
};
