#pragma once

#include <QString>

// The MD5 digest (RFC 1321) that keys every entry of the history day files by its address.
// Its input rule is part of the stored format, and it gives two texts one key only when MD5
// itself collides:
// - a text whose characters all lie below U+0100 and which does not begin with U+0000 is
//   digested as one byte per character (its Latin-1 byte): the keys every earlier run wrote;
// - any other text as a zero byte followed by its UTF-8 bytes. The leading zero keeps these
//   keys apart from the first kind (whose first byte is never zero), so "а" (U+0430, UTF-8
//   D0 B0) and "Ð°" (U+00D0 U+00B0) have keys of their own. The only Latin-1 texts moved to
//   this rule begin with U+0000, which no address and no day file holds.
class CHASHA1
{
public:
    // 32 lower-case hexadecimal digits.
    static QString MD5(const QString& text);
};
