#pragma once

#include <QString>

// The MD5 digest (RFC 1321) that keys every entry of the history day files by its address.
// Its input rule is part of the stored format: one byte per UTF-16 code unit, the unit's low
// eight bits, so files of every earlier run keep matching.
class CHASHA1
{
public:
    // 32 lower-case hexadecimal digits.
    static QString MD5(const QString& text);
};
