#pragma once

#include <QString>

// The MD5 digest (RFC 1321) that keys every entry of the history day files by its address.
// Its input rule is part of the stored format. A text whose characters all lie below U+0100 is
// digested as one byte per character (its Latin-1 byte), the keys every earlier run wrote; any
// other text as its UTF-8 bytes, so that two addresses differing in a character beyond Latin-1
// never share a key.
class CHASHA1
{
public:
    // 32 lower-case hexadecimal digits.
    static QString MD5(const QString& text);
};
