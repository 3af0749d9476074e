#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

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

    // A text of the program's own files (a whole file, one line of a file that is appended to
    // line by line, or a fixed-width field) so that it comes back whole: the code page's bytes
    // when the code page holds every character (so the file reads as it always did), else the
    // UTF-8 byte-order mark and the text in UTF-8. At most maxBytes bytes (-1: no limit), never
    // a character cut in two.
    static QByteArray toFileBytes(QStringView text, qsizetype maxBytes = -1);
    // Either form back: bytes that begin with the byte-order mark and go on in valid UTF-8 are
    // UTF-8, any other bytes are read as toUnicode reads them.
    static QString fromFileBytes(const char* data, qsizetype size);
    static QString fromFileBytes(const QByteArray& bytes);
    // A whole file of either form, read strictly: none when it begins with the byte-order mark
    // but does not go on in valid UTF-8. A character cut in two at the very end (a file cut
    // short) is left out, as the shorter file holds it.
    static std::optional<QString> fromWholeFileBytes(const QByteArray& bytes);
};
